// The tunnel's cross-fade drawn by the real renderer: each layer lands with its share of the
// picture, whatever shortcut the drawing takes. Runs on a virtual display (xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gl/gl_api.h"
#include "display/gl_setup.h"
#include "images/mirror_tile.h"
#include "images/texture_group.h"
#include "images/texture_upload.h"
#include "platform/x11/x11_show.h"
#include "tunnel/tunnel_drawing.h"

namespace drellion {
namespace {

using Pixels = std::vector<std::uint8_t>;

class CrossFadeDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        show_ = std::make_unique<X11ShowPlatform>(X11ShowTarget{true, 0});
        const DisplayMetrics display = show_->MeasureDisplay();
        width_ = display.Width;
        height_ = display.Height;
        show_->CreateGLWindow("tunnel drawing test");
        InitGLState();
        ResizeViewport(width_, height_);
        LoadTextureGroup(1, [](RgbPicture&& picture) {
            TTarnwickLongWord rgba;
            BitmapToRGBA(picture, rgba);
            textures_.push_back(BuildTexture(picture.Width, picture.Height, GL_RGBA,
                                             reinterpret_cast<const std::uint8_t*>(rgba.data())));
            return textures_.size() < 2;
        });
    }

    static void TearDownTestSuite() {
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        textures_.clear();
        show_.reset();
    }

    // A cross-fade frame (no fade-in tint), read back as RGBA rows.
    static Pixels Draw(TextureName a, TextureName b, bool layerA, bool layerB, float blendFactor) {
        TunnelState state;
        state.FadeIN_Tint_On = false;
        state.Tunnel_Angle = 5.3f;
        state.Blend_Idle = false;
        state.Texture_A = a;
        state.Texture_B = b;
        state.Layer_A_On = layerA;
        state.Layer_B_On = layerB;
        state.Blend_Factor = blendFactor;
        TunnelDrawing drawing;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Draw_Tunnel(state, drawing);
        glFinish();
        Pixels pixels(static_cast<std::size_t>(width_) * height_ * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The share of colour values further than 2 steps from the expected ones.
    static double MismatchShare(const Pixels& actual, const std::vector<double>& expected) {
        std::size_t off = 0, values = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (i % 4 == 3) continue;  // the frame's alpha is never shown
            ++values;
            if (std::abs(actual[i] - expected[i]) > 2.0) ++off;
        }
        return static_cast<double>(off) / static_cast<double>(values);
    }

    static std::unique_ptr<X11ShowPlatform> show_;
    static int width_, height_;
    static std::vector<TextureName> textures_;
};

std::unique_ptr<X11ShowPlatform> CrossFadeDrawing::show_;
int CrossFadeDrawing::width_ = 0;
int CrossFadeDrawing::height_ = 0;
std::vector<TextureName> CrossFadeDrawing::textures_;

// Where the tube folds over itself, a deeper band may show through a nearer one: a few pixels
// at most, so a hundredth of a percent is allowed.
constexpr double Allowed = 1e-4;

TEST_F(CrossFadeDrawing, EachLayerLandsWithItsShareOverTheBlackFrame) {
    ASSERT_EQ(textures_.size(), 2u);
    const TextureName a = textures_[0], b = textures_[1];
    const Pixels fullA = Draw(a, b, true, false, 1.0f);
    const Pixels fullB = Draw(b, a, true, false, 1.0f);
    double lit = 0;
    for (std::size_t i = 0; i < fullA.size(); ++i) lit += fullA[i];
    ASSERT_GT(lit / static_cast<double>(fullA.size()), 10.0) << "the tunnel covers the frame";

    for (const float f : {0.1f, 0.5f, 0.93f}) {
        SCOPED_TRACE(f);
        // Layer A alone: f of its picture over black.
        std::vector<double> expectA(fullA.size());
        for (std::size_t i = 0; i < fullA.size(); ++i) expectA[i] = f * fullA[i];
        EXPECT_LT(MismatchShare(Draw(a, b, true, false, f), expectA), Allowed);

        // Layer B alone (its alpha is 1 - Blend_Factor), as when a fade ends in slot B.
        std::vector<double> expectB(fullB.size());
        for (std::size_t i = 0; i < fullB.size(); ++i) expectB[i] = f * fullB[i];
        EXPECT_LT(MismatchShare(Draw(a, b, false, true, 1.0f - f), expectB), Allowed);

        // Both: B with 1 - f over what A left, A's share stored in 8 bits first.
        std::vector<double> expectBoth(fullA.size());
        for (std::size_t i = 0; i < fullA.size(); ++i) {
            expectBoth[i] = (1.0 - f) * fullB[i] + f * std::round(f * fullA[i]);
        }
        EXPECT_LT(MismatchShare(Draw(a, b, true, true, f), expectBoth), Allowed);
    }
}

}  // namespace
}  // namespace drellion
