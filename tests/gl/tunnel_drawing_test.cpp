// The tunnel's cross-fade drawn by the real renderer: each layer lands with its share of the
// picture, whatever shortcut the drawing takes, and the one-pass drawing gives the colours of
// the two blended passes. Runs on a virtual display (xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl/gl_api.h"
#include "display/gl_setup.h"
#include "images/mirror_tile.h"
#include "images/texture_group.h"
#include "images/texture_upload.h"
#include "platform/x11/x11_show.h"
#include "tunnel/cross_fade_pass.h"
#include "tunnel/tunnel_drawing.h"

namespace drellion {
namespace {

using Pixels = std::vector<std::uint8_t>;

// What a cross-fade frame shows: the pictures in slots A and B (indices of the test's two),
// the layers, the blend factor, the fade-in tint and the shape.
struct FadeFrame {
    std::size_t PictureA = 0;
    std::size_t PictureB = 1;
    bool LayerA = true;
    bool LayerB = true;
    float BlendFactor = 0.5f;
    bool Tint = false;
    float Angle = 5.3f;
    float Collapse = 12.0f;
    float Far = 1.0f;
};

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
        onePass_ = PrepareCrossFadePass([](const char* name) { return show_->GetGLProcAddress(name); });
        // A context that offers nothing beyond GL 1.1 through its lookup.
        twoPasses_ = PrepareCrossFadePass([](const char*) -> void* { return nullptr; });
    }

    static void TearDownTestSuite() {
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        textures_.clear();
        show_.reset();
    }

    static TunnelState StateOf(const FadeFrame& frame) {
        TunnelState state;
        state.FadeIN_Tint_On = frame.Tint;
        state.FadeIN_Red = 200;
        state.FadeIN_Green = 120;
        state.FadeIN_Blue = 60;
        state.Tunnel_Angle = frame.Angle;
        state.X_Collapse = state.Y_Collapse = frame.Collapse;
        state.Far_Param = frame.Far;
        state.Blend_Idle = false;
        state.Texture_A = textures_[frame.PictureA];
        state.Texture_B = textures_[frame.PictureB];
        state.Layer_A_On = frame.LayerA;
        state.Layer_B_On = frame.LayerB;
        state.Blend_Factor = frame.BlendFactor;
        return state;
    }

    // The frame drawn the way `pass` draws cross-fades, read back as RGBA rows.
    static Pixels Draw(const FadeFrame& frame, const CrossFadePass& pass) {
        TunnelDrawing drawing;
        drawing.OnePass = pass;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Draw_Tunnel(StateOf(frame), drawing);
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

    // The pixel (x, y from the bottom) where the tube converges: the centre of its narrowest
    // ring (a point where the radii pass zero and the tube folds over itself).
    static std::pair<int, int> VanishingPoint(const FadeFrame& frame) {
        TunnelGrid grid{};
        Build_Tunnel_Grid(StateOf(frame), grid);
        double x = 0, y = 0, z = 0, narrowest = 1e9;
        for (std::size_t n = 0; n <= TunnelBands; ++n) {
            double cx = 0, cy = 0;
            for (std::size_t k = 0; k < TunnelSegments; ++k) {
                cx += grid[k][n].X / TunnelSegments;
                cy += grid[k][n].Y / TunnelSegments;
            }
            const double radius = std::hypot(grid[0][n].X - cx, grid[0][n].Y - cy);
            if (radius < narrowest) {
                narrowest = radius;
                x = cx;
                y = cy;
                z = grid[0][n].Z;
            }
        }
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, TunnelDepthOffset);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glLoadIdentity();
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
        return {static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy))};
    }

    static std::unique_ptr<X11ShowPlatform> show_;
    static int width_, height_;
    static std::vector<TextureName> textures_;
    static CrossFadePass onePass_, twoPasses_;
};

std::unique_ptr<X11ShowPlatform> CrossFadeDrawing::show_;
int CrossFadeDrawing::width_ = 0;
int CrossFadeDrawing::height_ = 0;
std::vector<TextureName> CrossFadeDrawing::textures_;
CrossFadePass CrossFadeDrawing::onePass_;
CrossFadePass CrossFadeDrawing::twoPasses_;

// Where the tube folds over itself, a deeper band may show through a nearer one: a few pixels
// at most, so a hundredth of a percent is allowed.
constexpr double Allowed = 1e-4;

// Where the bands converge, layer B's pass may land twice on a pixel that lies at the same
// depth in two bands, which one pass cannot repeat: a square 2 × 8 + 1 = 17 pixels on a side
// around the vanishing point (0.09 % of the 640 × 480 test screen) is left out.
constexpr int FoldHalfSide = 8;

TEST_F(CrossFadeDrawing, EachLayerLandsWithItsShareOverTheBlackFrame) {
    ASSERT_EQ(textures_.size(), 2u);
    ASSERT_EQ(twoPasses_.Method, CrossFadeMethod::TwoPasses) << "nothing found: the blended passes stay";
    const Pixels fullA = Draw({.LayerB = false, .BlendFactor = 1.0f}, twoPasses_);
    double lit = 0;
    for (std::size_t i = 0; i < fullA.size(); ++i) lit += fullA[i];
    ASSERT_GT(lit / static_cast<double>(fullA.size()), 10.0) << "the tunnel covers the frame";
    const Pixels fullB = Draw({.PictureA = 1, .PictureB = 0, .LayerB = false, .BlendFactor = 1.0f}, twoPasses_);

    for (const bool onePass : {false, true}) {
        SCOPED_TRACE(onePass ? "one pass" : "two passes");
        const CrossFadePass& pass = onePass ? onePass_ : twoPasses_;
        for (const float f : {0.1f, 0.5f, 0.93f}) {
            SCOPED_TRACE(f);
            // Layer A alone: f of its picture over black.
            std::vector<double> expectA(fullA.size());
            for (std::size_t i = 0; i < fullA.size(); ++i) expectA[i] = f * fullA[i];
            EXPECT_LT(MismatchShare(Draw({.LayerB = false, .BlendFactor = f}, pass), expectA), Allowed);

            // Layer B alone (its alpha is 1 - Blend_Factor), as when a fade ends in slot B.
            std::vector<double> expectB(fullB.size());
            for (std::size_t i = 0; i < fullB.size(); ++i) expectB[i] = f * fullB[i];
            EXPECT_LT(MismatchShare(Draw({.LayerA = false, .BlendFactor = 1.0f - f}, pass), expectB), Allowed);

            // Both: B with 1 - f over what A left, A's share stored in 8 bits first.
            std::vector<double> expectBoth(fullA.size());
            for (std::size_t i = 0; i < fullA.size(); ++i) {
                expectBoth[i] = (1.0 - f) * fullB[i] + f * std::round(f * fullA[i]);
            }
            EXPECT_LT(MismatchShare(Draw({.BlendFactor = f}, pass), expectBoth), Allowed);
        }
    }
}

TEST_F(CrossFadeDrawing, OnePassGivesTheColoursOfTheTwoPassesOutsideTheFold) {
    ASSERT_EQ(onePass_.Method, CrossFadeMethod::Shader) << "the test's GL offers GLSL 1.10";
    // Shapes from the show's range: the resting tube, a short one collapsing early, a long
    // one that stays open to its far end.
    const FadeFrame shapes[] = {{.Angle = 5.3f, .Collapse = 12.0f, .Far = 1.0f},
                                {.Angle = 40.0f, .Collapse = 6.0f, .Far = 0.09f},
                                {.Angle = 123.0f, .Collapse = 16.0f, .Far = 3.5f}};
    for (const FadeFrame& shape : shapes) {
        const auto [cx, cy] = VanishingPoint(shape);
        for (const bool tint : {false, true}) {
            for (const float f : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) {
                FadeFrame frame = shape;
                frame.Tint = tint;
                frame.BlendFactor = f;
                SCOPED_TRACE("angle " + std::to_string(shape.Angle) + ", tint " + std::to_string(tint) +
                             ", blend factor " + std::to_string(f));
                const Pixels one = Draw(frame, onePass_);
                const Pixels two = Draw(frame, twoPasses_);
                std::size_t off = 0, lit = 0;
                std::string first;
                for (int y = 0; y < height_; ++y) {
                    for (int x = 0; x < width_; ++x) {
                        if (std::abs(x - cx) <= FoldHalfSide && std::abs(y - cy) <= FoldHalfSide) continue;
                        for (std::size_t c = 0; c < 3; ++c) {
                            const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4 + c;
                            if (two[i] > 0) ++lit;
                            if (std::abs(one[i] - two[i]) <= 1) continue;
                            if (off++ == 0) {
                                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " +
                                        std::to_string(c) + ": " + std::to_string(one[i]) + " against " +
                                        std::to_string(two[i]);
                            }
                        }
                    }
                }
                EXPECT_GT(lit, two.size() / 2) << "the tunnel covers the frame";
                EXPECT_EQ(off, 0u) << "values more than 1 off the two passes; the first at " << first;
            }
        }
    }
}

// Samples that pass the depth test while a frame is drawn, through GL 1.5 occlusion queries.
std::uint64_t SamplesWritten(const std::function<void()>& draw, X11ShowPlatform& show) {
    using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
    using BeginQuery = void(APIENTRY*)(GLenum, GLuint);
    using EndQuery = void(APIENTRY*)(GLenum);
    using GetQueryObjectuiv = void(APIENTRY*)(GLuint, GLenum, GLuint*);
    using DeleteQueries = void(APIENTRY*)(GLsizei, const GLuint*);
    constexpr GLenum SamplesPassed = 0x8914, QueryResult = 0x8866;
    const auto genQueries = reinterpret_cast<GenQueries>(show.GetGLProcAddress("glGenQueries"));
    const auto beginQuery = reinterpret_cast<BeginQuery>(show.GetGLProcAddress("glBeginQuery"));
    const auto endQuery = reinterpret_cast<EndQuery>(show.GetGLProcAddress("glEndQuery"));
    const auto getResult = reinterpret_cast<GetQueryObjectuiv>(show.GetGLProcAddress("glGetQueryObjectuiv"));
    const auto deleteQueries = reinterpret_cast<DeleteQueries>(show.GetGLProcAddress("glDeleteQueries"));
    GLuint query = 0;
    genQueries(1, &query);
    beginQuery(SamplesPassed, query);
    draw();
    endQuery(SamplesPassed);
    GLuint samples = 0;
    getResult(query, QueryResult, &samples);
    deleteQueries(1, &query);
    return samples;
}

TEST_F(CrossFadeDrawing, OnePassWritesEachPixelOnce) {
    ASSERT_EQ(onePass_.Method, CrossFadeMethod::Shader);
    const auto written = [](const CrossFadePass& pass) {
        return SamplesWritten([&pass] { Draw({.BlendFactor = 0.4f}, pass); }, *show_);
    };
    const std::uint64_t pixels = static_cast<std::uint64_t>(width_) * height_;
    const std::uint64_t once = written(onePass_);
    const std::uint64_t twice = written(twoPasses_);
    EXPECT_GT(once, pixels / 2) << "the tunnel covers the frame";
    EXPECT_LE(once, pixels + pixels / 100) << "a pixel is written once, but where bands meet at one depth";
    EXPECT_GE(twice, 2 * once - pixels / 100) << "the blended passes write every pixel twice";
}

}  // namespace
}  // namespace drellion
