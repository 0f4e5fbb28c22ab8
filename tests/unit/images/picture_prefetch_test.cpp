// The picture worker hands over the pictures in the order asked for, ready to upload, and
// stops cleanly when dropped early.
#include "images/picture_prefetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "images/texture_group.h"

namespace drellion {
namespace {

TEST(PicturePrefetch, HandsOverThePicturesInTheOrderAskedWithTheirWholeMipChain) {
    const std::vector<int> order = PositionsFirstPairFirst(11, 11);
    PicturePrefetch prefetch(1, order, 2);
    std::vector<int> positions;
    while (auto pixels = prefetch.Next()) {
        positions.push_back(pixels->Position);
        ASSERT_EQ(pixels->Width, 768);
        ASSERT_EQ(pixels->Height, 1024);
        ASSERT_EQ(pixels->Levels.size(), 11u) << "768 × 1024 down to 1 × 1";
        EXPECT_EQ(pixels->Levels[0].size(), 768u * 1024 * 4);
        EXPECT_EQ(pixels->Levels[10].size(), 4u);
    }
    EXPECT_EQ(positions, order);
    EXPECT_FALSE(prefetch.Next()) << "stays done";
    EXPECT_FALSE(prefetch.TryNext());
    EXPECT_TRUE(prefetch.Exhausted());
}

TEST(PicturePrefetch, TryNextNeverWaitsAndStillGetsEveryPicture) {
    PicturePrefetch prefetch(3, PositionsFirstPairFirst(10, 4), 1);
    std::vector<int> positions;
    while (!prefetch.Exhausted()) {
        if (auto pixels = prefetch.TryNext()) positions.push_back(pixels->Position);
    }
    EXPECT_EQ(positions, (std::vector<int>{4, 5, 1, 2, 3, 6, 7, 8, 9, 10}));
}

// Polls `condition` for up to 30 s.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(PicturePrefetch, TheFirstPicturesAreMadeAtOnceThenOneWaitsAtATime) {
    PicturePrefetch prefetch(1, PositionsFirstPairFirst(11, 1), 2);
    ASSERT_TRUE(Eventually([&] { return prefetch.Waiting() == 2; })) << "the opening pair, made one after the other";
    ASSERT_TRUE(prefetch.Next());
    ASSERT_TRUE(prefetch.Next());
    // From now on a picture is begun only when the queue is empty: one waits, never two.
    for (int taken = 0; taken < 3; ++taken) {
        ASSERT_TRUE(Eventually([&] { return prefetch.Waiting() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time to make another
        EXPECT_EQ(prefetch.Waiting(), 1u);
        ASSERT_TRUE(prefetch.Next());
    }
}

TEST(PicturePrefetch, DroppingItEarlyStopsTheWorker) {
    PicturePrefetch prefetch(3, PositionsFirstPairFirst(10, 1), 1);
    ASSERT_TRUE(prefetch.Next());
    EXPECT_FALSE(prefetch.Exhausted());
    // Leaving the scope joins the worker, which is blocked on a full queue: no hang, no leak.
}

}  // namespace
}  // namespace drellion
