// The show's pictures stream in: the opening pair whole, the rest a share per frame, each
// picture placed in the list only once every row of every level is up.
#include "images/texture_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "images/texture_group.h"
#include "images/texture_pixels.h"
#include "support/recording_uploader.h"

namespace drellion {
namespace {

// Steps until the stream is complete (the worker may lag behind), noting each step's bytes.
std::vector<std::size_t> StepToTheEnd(TextureStream& stream, test::RecordingUploader& uploader, TextureList& list,
                                      std::size_t budget) {
    std::vector<std::size_t> perStep;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stream.Complete() && std::chrono::steady_clock::now() < deadline) {
        const std::size_t before = uploader.Bytes;
        stream.Step(uploader, list, budget);
        if (uploader.Bytes == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        perStep.push_back(uploader.Bytes - before);
    }
    return perStep;
}

TEST(TextureStream, TheOpeningPairIsUploadedWholeAndTheRestInSharesOfAFrame) {
    test::RecordingUploader uploader;
    TextureList list;
    TextureStream stream(1, 11);
    stream.Expect(list);
    ASSERT_EQ(list.Texture_Count, 11);
    EXPECT_FALSE(list.IsUploaded(11));

    ASSERT_TRUE(stream.UploadNextWhole(uploader, list));
    ASSERT_TRUE(stream.UploadNextWhole(uploader, list));
    for (int p = 1; p <= 11; ++p) EXPECT_EQ(list.IsUploaded(p), p == 11 || p == 1) << p;
    EXPECT_FALSE(stream.Complete());

    constexpr std::size_t budget = 256 * 1024;
    const std::vector<std::size_t> perStep = StepToTheEnd(stream, uploader, list, budget);
    ASSERT_TRUE(stream.Complete());
    for (const std::size_t bytes : perStep) EXPECT_LE(bytes, budget);
    // 768 × 1024 with its levels is about 4 MB: sixteen steps or more per picture.
    EXPECT_GE(perStep.size(), 9u * 16);

    // Every texture holds exactly the worker's levels, row by row in order.
    PicturePrefetch reference(1, PositionsFirstPairFirst(11, 11), 1);
    std::map<TextureName, const test::RecordingUploader::Texture*> byName;
    for (const auto& [name, texture] : uploader.Textures) byName[name] = &texture;
    ASSERT_EQ(byName.size(), 11u);
    while (auto pixels = reference.Next()) {
        ASSERT_TRUE(list.IsUploaded(pixels->Position));
        const test::RecordingUploader::Texture& texture = *byName.at(list.Id(pixels->Position));
        EXPECT_FALSE(texture.OutOfOrder) << pixels->Position;
        EXPECT_EQ(texture.Levels, pixels->Levels) << pixels->Position;
    }
}

TEST(TextureStream, APictureIsPlacedOnlyWhenItsLastLevelIsUp) {
    test::RecordingUploader uploader;
    TextureList list;
    TextureStream stream(2, 1);
    stream.Expect(list);
    stream.UploadNextWhole(uploader, list);
    stream.UploadNextWhole(uploader, list);
    // A budget smaller than a row still moves one row a step.
    int steps = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!list.IsUploaded(3) && std::chrono::steady_clock::now() < deadline) {
        const std::size_t before = uploader.Bytes;
        stream.Step(uploader, list, 1);
        if (uploader.Bytes != before) ++steps;
    }
    ASSERT_TRUE(list.IsUploaded(3));
    // One row per step down every level: for 1024 rows, 1024 + 512 + … + 1.
    const test::RecordingUploader::Texture& texture = uploader.Textures.at(list.Id(3));
    int rows = 0;
    for (std::size_t level = 0; level < texture.Levels.size(); ++level) rows += std::max(1, texture.Height >> level);
    EXPECT_EQ(steps, rows);
    EXPECT_GT(rows, 512);
    EXPECT_FALSE(list.IsUploaded(4));
}

}  // namespace
}  // namespace drellion
