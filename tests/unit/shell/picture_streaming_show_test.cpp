// The show on the fake clock while its pictures stream in: it opens on the first pair, the
// others arrive over many frames, and a cross-fade that meets a picture not yet uploaded
// does not start, just like a request during a cross-fade.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "images/texture_stream.h"
#include "support/recording_uploader.h"
#include "tunnel/launch_rules.h"
#include "unit/tunnel/show_harness.h"

namespace drellion {
namespace {

TEST(PictureStreamingShow, ACrossFadeNeverWaitsForAPictureStillOnItsWay) {
    test::ShowHarness show(0);
    test::RecordingUploader uploader;
    const int first = 4;
    TextureStream pictures(1, first);
    pictures.Expect(show.textures);
    ASSERT_TRUE(pictures.UploadNextWhole(uploader, show.textures));
    ASSERT_TRUE(pictures.UploadNextWhole(uploader, show.textures));
    SetFirstPair(show.tunnel, show.textures, first);
    show.scheduler.Enable(show.timers->Angle_Speed_Timer);
    TunnelState& t = show.tunnel;
    t.Tunnel_Speed = 0.3f;

    // A frame: the share of uploads, then 20 ms of the show's timers.
    int frames = 0;
    const auto frame = [&] {
        pictures.Step(uploader, show.textures, 256 * 1024);
        show.Frame(20);
        ++frames;
    };

    // The opening pair is on the GPU: the first cross-fade, to position 5, starts at once.
    show.timers->Step_Texture(13);
    ASSERT_FALSE(t.Blend_Idle);
    EXPECT_EQ(t.Texture_Pos, 5);
    EXPECT_EQ(t.Texture_B, show.textures.Id(5));
    // It runs to its end with no upload at all (the worker may not even have a picture yet).
    while (!t.Blend_Idle) show.Frame(20);

    // Position 6 is not uploaded yet: the request is dropped, nothing changes.
    ASSERT_FALSE(show.textures.IsUploaded(6));
    const TunnelState before = t;
    show.timers->Step_Texture(13);
    EXPECT_TRUE(t.Blend_Idle);
    EXPECT_EQ(t.Texture_Pos, before.Texture_Pos);
    EXPECT_EQ(t.Texture_A, before.Texture_A);
    EXPECT_EQ(t.Tunnel_Speed, before.Tunnel_Speed);
    EXPECT_FALSE(show.keys[13]);

    // The next picture to arrive takes many frames; the show moves on meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int framesWithUploads = 0;
    while (!show.textures.IsUploaded(6) && std::chrono::steady_clock::now() < deadline) {
        const std::size_t bytes = uploader.Bytes;
        frame();
        if (uploader.Bytes != bytes) ++framesWithUploads;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(show.textures.IsUploaded(6));
    EXPECT_GE(framesWithUploads, 16) << "a picture comes in a share per frame";
    EXPECT_GT(show.tunnel.Tunnel_Angle, before.Tunnel_Angle) << "the tunnel went on turning";

    // Now the same request fades position 6 in.
    show.timers->Step_Texture(13);
    EXPECT_FALSE(t.Blend_Idle);
    EXPECT_EQ(t.Texture_Pos, 6);
    EXPECT_EQ(t.Texture_A, show.textures.Id(6)) << "slot A's turn";

    // The rest of the group arrives while the show runs; then every position can be shown.
    while (!pictures.Complete() && std::chrono::steady_clock::now() < deadline) frame();
    ASSERT_TRUE(pictures.Complete());
    for (int p = 1; p <= 11; ++p) EXPECT_TRUE(show.textures.IsUploaded(p)) << p;
}

}  // namespace
}  // namespace drellion
