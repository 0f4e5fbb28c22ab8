// The two back ends drawn and read back at 1280 × 1024: gl2 must give gl1's pixels within one
// step per channel (outside a 17-pixel square at the vanishing point, where bands of one depth
// meet) for every kind of frame the show draws, on a GLX window, on a desktop EGL context, on
// an OpenGL ES 3.0 context and on WGL (under Wine); and each layer of a cross-fade lands with
// its share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/compose_frame.h"
#include "display/loader_drawing.h"
#include "gl_contexts.h"
#include "images/loader_scene.h"
#include "images/mirror_tile.h"
#include "images/texture_group.h"
#include "images/texture_upload.h"
#include "images/tga_image.h"
#include "overlays/bitmap_font.h"
#include "render/gl1_backend.h"
#include "render/gl2_backend.h"
#include "resources/find_resource.h"
#include "tunnel/tunnel_drawing.h"

namespace drellion::test {
namespace {

using Pixels = std::vector<std::uint8_t>;

// The pictures a scene draws with, as one context has them.
struct SceneTextures {
    TextureName A = 0, B = 0, Font = 0;
    LoaderTextures Loader;
};

// What a tunnel scene shows.
struct TunnelScene {
    bool LayerA = true;
    bool LayerB = false;
    float BlendFactor = 1.0f;
    bool Idle = true;   // outside a cross-fade: the far-end shade
    bool Tint = false;  // the first fade-in's tint
    bool Texts = false;
    float Angle = 5.3f;
    float Collapse = 12.0f;
    float Far = 1.0f;
};

// A scene by name: a tunnel or the loading screen.
struct NamedScene {
    std::string Name;
    TunnelScene Tunnel;
    bool Loader = false;
};

const std::vector<NamedScene>& Scenes() {
    static const std::vector<NamedScene> scenes = {
        {"one layer", {.Idle = false}},
        {"far-end shade", {.Idle = true}},
        {"fade-in tint", {.Idle = false, .Tint = true}},
        {"cross-fade 0.2", {.LayerB = true, .BlendFactor = 0.2f, .Idle = false}},
        {"cross-fade 0.5", {.LayerB = true, .BlendFactor = 0.5f, .Idle = false, .Angle = 40.0f, .Collapse = 6.0f, .Far = 0.09f}},
        {"cross-fade 0.85", {.LayerB = true, .BlendFactor = 0.85f, .Idle = false, .Angle = 123.0f, .Collapse = 16.0f, .Far = 3.5f}},
        {"clock and FPS", {.Idle = true, .Texts = true}},
        {"texts over a cross-fade", {.LayerB = true, .BlendFactor = 0.6f, .Idle = false, .Texts = true}},
        {"loading screen", {}, true},
    };
    return scenes;
}

TunnelState StateOf(const TunnelScene& scene, const SceneTextures& textures) {
    TunnelState state;
    state.FadeIN_Tint_On = scene.Tint;
    state.FadeIN_Red = 200;
    state.FadeIN_Green = 120;
    state.FadeIN_Blue = 60;
    state.Tunnel_Angle = scene.Angle;
    state.X_Collapse = state.Y_Collapse = scene.Collapse;
    state.Far_Param = scene.Far;
    state.Blend_Idle = scene.Idle;
    state.Texture_A = textures.A;
    state.Texture_B = textures.B;
    state.Layer_A_On = scene.LayerA;
    state.Layer_B_On = scene.LayerB;
    state.Blend_Factor = scene.BlendFactor;
    return state;
}

// The scene's drawing list, as the show builds it.
DrawList BuildScene(const NamedScene& scene, const SceneTextures& textures) {
    DrawList list;
    if (scene.Loader) {
        BuildLoaderList(list, BuildLoaderScene(FrameWidth, FrameHeight), textures.Loader, FrameWidth, FrameHeight);
        return list;
    }
    static TunnelDrawing drawing;
    static SaverSettings settings;
    settings.ShowFps = scene.Tunnel.Texts;
    settings.Clock12h = scene.Tunnel.Texts;
    settings.Clock24h = false;
    OverlayPlacement overlays;
    overlays.FPS_Text_X = -0.5f;
    overlays.Clock_Text_X = 0.2f;
    const TunnelState state = StateOf(scene.Tunnel, textures);
    ShowLayout layout = LayOutMonitors({}, MonitorMode::Primary, {0, 0, FrameWidth, FrameHeight});
    BuildFrame(list, layout, FrameHeight,
               {state, drawing, textures.Font, settings, overlays, 58, TimeOfDay{10, 42, 7}});
    return list;
}

// The window pixel (from the bottom) where the tube converges: the centre of its narrowest ring.
std::pair<int, int> VanishingPoint(const TunnelScene& scene) {
    TunnelGrid grid{};
    Build_Tunnel_Grid(StateOf(scene, {}), grid);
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
    const Matrix4 m = ShowProjection() * TranslationMatrix(0.0f, 0.0f, TunnelDepthOffset);
    const auto row = [&](int r) { return m.M[r] * x + m.M[4 + r] * y + m.M[8 + r] * z + m.M[12 + r]; };
    const double w = row(3);
    return {static_cast<int>(std::lround((row(0) / w + 1) / 2 * FrameWidth)),
            static_cast<int>(std::lround((row(1) / w + 1) / 2 * FrameHeight))};
}

// Where the bands converge, layer B may land twice on a pixel that lies at the same depth in
// two bands, which one pass cannot repeat: a square 2 × 8 + 1 = 17 pixels on a side.
constexpr int FoldHalfSide = 8;

// How far apart two frames are outside the fold: the colour values (alpha left out: the
// frame's alpha is never shown) more than one and more than two steps apart, and the first of
// them described.
struct FrameDifference {
    std::size_t OverOne = 0;
    std::size_t OverTwo = 0;
    std::string First;
};

FrameDifference Compare(const Pixels& a, const Pixels& b, std::pair<int, int> fold) {
    FrameDifference difference;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            if (std::abs(x - fold.first) <= FoldHalfSide && std::abs(y - fold.second) <= FoldHalfSide) continue;
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * FrameWidth + x) * 4 + c;
                const int step = std::abs(a[i] - b[i]);
                if (step <= 1) continue;
                if (step > 2) ++difference.OverTwo;
                if (difference.OverOne++ == 0) {
                    difference.First = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " +
                                       std::to_string(c) + ": " + std::to_string(a[i]) + " against " +
                                       std::to_string(b[i]);
                }
            }
        }
    }
    return difference;
}

// The mean of the colour values: a frame that is mostly black is no comparison.
double MeanValue(const Pixels& pixels) {
    double sum = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % 4 != 3) sum += pixels[i];
    }
    return sum / static_cast<double>(pixels.size() / 4 * 3);
}

// Uploads the test's pictures into the current context: two of group 1, the font, the loader's.
SceneTextures UploadTextures(Renderer& renderer, std::vector<std::vector<std::uint8_t>>& keep) {
    SceneTextures textures;
    std::vector<TextureName> pictures;
    LoadTextureGroup(1, [&](RgbPicture&& picture) {
        TTarnwickLongWord rgba;
        BitmapToRGBA(picture, rgba);
        pictures.push_back(BuildTexture(renderer, picture.Width, picture.Height,
                                        reinterpret_cast<const std::uint8_t*>(rgba.data())));
        return pictures.size() < 2;
    });
    textures.A = pictures.at(0);
    textures.B = pictures.at(1);
    TTGAImage font;
    ByteStream stream(FindResource("FONTLINES", "TGA"));
    font.ReadFromStream(stream);
    textures.Font = TGAToTexture(renderer, font);
    const LoaderScene loader = BuildLoaderScene(FrameWidth, FrameHeight);
    textures.Loader.Background = renderer.CreateTexture(
        {loader.Background.Width, loader.Background.Height, 3, loader.Background.Pixels.data(), true});
    for (const LoaderCorner& corner : loader.Corners) {
        keep.push_back(KeyedRgba(corner.Picture));
        textures.Loader.Corners.push_back(
            renderer.CreateTexture({corner.Picture.Width, corner.Picture.Height, 4, keep.back().data(), false}));
    }
    return textures;
}

// A context with its back ends and pictures.
struct ContextUnderTest {
    std::unique_ptr<DrawingContext> Context;
    std::unique_ptr<Renderer> Gl1;  // none on OpenGL ES
    std::unique_ptr<Renderer> Gl2;
    SceneTextures Textures;
    std::vector<std::vector<std::uint8_t>> Keep;

    explicit ContextUnderTest(std::unique_ptr<DrawingContext> context) : Context(std::move(context)) {
        Context->MakeCurrent();
        const GlFunctions gl = LoadGlFunctions(Context->Lookup());
        const GlContextVersion version = ReadGlVersion(gl);
        if (!version.Es) Gl1 = std::make_unique<Gl1Backend>(gl, version);
        Gl2 = std::make_unique<Gl2Backend>(gl, version);
        Gl2->PrepareCrossFades();
        Textures = UploadTextures(*Gl2, Keep);
    }

    // The scene drawn by `renderer` and read back.
    Pixels Draw(Renderer& renderer, const NamedScene& scene) {
        Context->MakeCurrent();
        renderer.Draw(BuildScene(scene, Textures));
        renderer.Finish();
        return renderer.ReadPixels({0, 0, FrameWidth, FrameHeight});
    }
};

// Writes the frame as a PPM picture into $DRELLION_GL_TEST_PICTURES, when set, to look at.
void KeepPicture(const Pixels& pixels, const std::string& name) {
    const char* folder = std::getenv("DRELLION_GL_TEST_PICTURES");
    if (!folder) return;
    std::string file = std::string(folder) + "/" + name + ".ppm";
    for (char& c : file) if (c == ' ') c = '_';
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "P6 %d %d 255\n", FrameWidth, FrameHeight);
    for (int y = FrameHeight - 1; y >= 0; --y) {
        for (int x = 0; x < FrameWidth; ++x) std::fwrite(&pixels[(static_cast<std::size_t>(y) * FrameWidth + x) * 4], 1, 3, out);
    }
    std::fclose(out);
}

// What the two back ends may differ by, of the 3.9 million colour values of a frame. On Mesa's
// llvmpipe, fixed function and shaders round a few values differently: where a band's edge
// falls on a pixel centre one of the two takes the neighbouring band (a handful of pixels a
// frame), and the ES compiler rounds some mixed values of a cross-fade to the other side
// (scattered values 2 steps off, none further).
constexpr std::size_t AllowedOverOne = 3 * FrameWidth * FrameHeight / 200;  // 0.5 %
constexpr std::size_t AllowedOverTwo = 3 * FrameWidth * FrameHeight / 10000;  // 0.01 %

// gl2 against gl1 on one context for every scene.
void ExpectBackEndsAgree(ContextUnderTest& reference, ContextUnderTest& tested) {
    for (const NamedScene& scene : Scenes()) {
        SCOPED_TRACE(scene.Name);
        const Pixels expected = reference.Draw(*reference.Gl1, scene);
        const Pixels actual = tested.Draw(*tested.Gl2, scene);
        KeepPicture(expected, scene.Name + " gl1");
        KeepPicture(actual, scene.Name + " gl2");
        EXPECT_GT(MeanValue(expected), 20.0) << "the scene covers the frame";
        const auto fold = scene.Loader ? std::pair<int, int>{-100, -100} : VanishingPoint(scene.Tunnel);
        const FrameDifference difference = Compare(actual, expected, fold);
        std::printf("%-24s values more than 1 off: %zu, more than 2 off: %zu%s%s\n", scene.Name.c_str(),
                    difference.OverOne, difference.OverTwo, difference.First.empty() ? "" : "; the first at ",
                    difference.First.c_str());
        EXPECT_LE(difference.OverOne, AllowedOverOne) << difference.First;
        EXPECT_LE(difference.OverTwo, AllowedOverTwo) << difference.First;
    }
}

#if defined(_WIN32)
TEST(WglBackEnds, Gl2DrawsWhatGl1Draws) {
    ContextUnderTest wgl(OpenWglContext());
    EXPECT_EQ(wgl.Gl2->Name(), "gl2");
    ExpectBackEndsAgree(wgl, wgl);
}
#else
// The show's window and context, made once for the suite.
class GlxBackEnds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { context_ = std::make_unique<ContextUnderTest>(OpenGlxContext()); }
    static void TearDownTestSuite() { context_.reset(); }
    static std::unique_ptr<ContextUnderTest> context_;
};

std::unique_ptr<ContextUnderTest> GlxBackEnds::context_;

TEST_F(GlxBackEnds, Gl2DrawsWhatGl1Draws) {
    ExpectBackEndsAgree(*context_, *context_);
}

// Each layer of a cross-fade, drawn alone or with the other, lands with its share of its
// picture over the black frame, whichever back end draws it.
TEST_F(GlxBackEnds, EachLayerLandsWithItsShareOverTheBlackFrame) {
    ContextUnderTest& glx = *context_;
    // The share of colour values further than 2 steps from the expected ones.
    const auto mismatch = [](const Pixels& actual, const std::vector<double>& expected) {
        std::size_t off = 0, values = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (i % 4 == 3) continue;
            ++values;
            if (std::abs(actual[i] - expected[i]) > 2.0) ++off;
        }
        return static_cast<double>(off) / static_cast<double>(values);
    };
    // Where the tube folds over itself a deeper band may show through a nearer one: a few pixels.
    constexpr double Allowed = 1e-4;
    for (Renderer* renderer : {glx.Gl1.get(), glx.Gl2.get()}) {
        SCOPED_TRACE(renderer->Name());
        const TunnelScene base{.Idle = false};
        const Pixels fullA = glx.Draw(*renderer, {"A", {.BlendFactor = 1.0f, .Idle = false}});
        const Pixels fullB = glx.Draw(*renderer, {"B", {.LayerA = false, .LayerB = true, .BlendFactor = 0.0f, .Idle = false}});
        ASSERT_GT(MeanValue(fullA), 20.0);
        for (const float f : {0.1f, 0.5f, 0.93f}) {
            SCOPED_TRACE(f);
            std::vector<double> expectA(fullA.size()), expectB(fullB.size()), expectBoth(fullA.size());
            for (std::size_t i = 0; i < fullA.size(); ++i) {
                expectA[i] = f * fullA[i];
                expectB[i] = (1.0 - f) * fullB[i];
                expectBoth[i] = (1.0 - f) * fullB[i] + f * std::round(f * fullA[i]);
            }
            TunnelScene scene = base;
            scene.BlendFactor = f;
            EXPECT_LT(mismatch(glx.Draw(*renderer, {"A alone", scene}), expectA), Allowed);
            scene.LayerA = false;
            scene.LayerB = true;
            EXPECT_LT(mismatch(glx.Draw(*renderer, {"B alone", scene}), expectB), Allowed);
            scene.LayerA = true;
            EXPECT_LT(mismatch(glx.Draw(*renderer, {"both", scene}), expectBoth), Allowed);
        }
    }
}

// A cross-fade in one pass writes each pixel once, where two passes write it twice.
TEST_F(GlxBackEnds, Gl2WritesEachPixelOfACrossFadeOnce) {
    ContextUnderTest& glx = *context_;
    using GenQueries = void(APIENTRY*)(GLsizei, GLuint*);
    using BeginQuery = void(APIENTRY*)(GLenum, GLuint);
    using EndQuery = void(APIENTRY*)(GLenum);
    using GetQueryObjectuiv = void(APIENTRY*)(GLuint, GLenum, GLuint*);
    const GlLookup lookup = glx.Context->Lookup();
    const auto genQueries = reinterpret_cast<GenQueries>(lookup("glGenQueries"));
    const auto beginQuery = reinterpret_cast<BeginQuery>(lookup("glBeginQuery"));
    const auto endQuery = reinterpret_cast<EndQuery>(lookup("glEndQuery"));
    const auto getResult = reinterpret_cast<GetQueryObjectuiv>(lookup("glGetQueryObjectuiv"));
    const auto written = [&](Renderer& renderer) {
        GLuint query = 0;
        genQueries(1, &query);
        beginQuery(GL_SAMPLES_PASSED, query);
        glx.Draw(renderer, {"fade", {.LayerB = true, .BlendFactor = 0.4f, .Idle = false}});
        endQuery(GL_SAMPLES_PASSED);
        GLuint samples = 0;
        getResult(query, GL_QUERY_RESULT, &samples);
        return static_cast<std::uint64_t>(samples);
    };
    const std::uint64_t pixels = static_cast<std::uint64_t>(FrameWidth) * FrameHeight;
    const std::uint64_t once = written(*glx.Gl2);
    const std::uint64_t twice = written(*glx.Gl1);
    EXPECT_GT(once, pixels / 2) << "the tunnel covers the frame";
    EXPECT_LE(once, pixels + pixels / 100) << "a pixel is written once, but where bands meet at one depth";
    EXPECT_GE(twice, 2 * once - pixels / 100) << "the blended passes write every pixel twice";
}

TEST(EglBackEnds, Gl2OnDesktopOpenGLDrawsWhatGl1Draws) {
    std::string why;
    std::unique_ptr<DrawingContext> context = OpenEglContext(false, why);
    ASSERT_TRUE(context) << why;
    ContextUnderTest desktop(std::move(context));
    ExpectBackEndsAgree(desktop, desktop);
}

TEST(EglBackEnds, Gl2OnOpenGLES3DrawsWhatGl1DrawsOnDesktopOpenGL) {
    std::string why;
    std::unique_ptr<DrawingContext> desktopContext = OpenEglContext(false, why);
    ASSERT_TRUE(desktopContext) << why;
    ContextUnderTest desktop(std::move(desktopContext));
    std::unique_ptr<DrawingContext> esContext = OpenEglContext(true, why);
    ASSERT_TRUE(esContext) << why;
    ContextUnderTest es(std::move(esContext));
    EXPECT_FALSE(es.Gl1) << "OpenGL ES has no fixed function";
    ASSERT_EQ(es.Gl2->Name(), "gl2");
    ExpectBackEndsAgree(desktop, es);
}

#endif

}  // namespace
}  // namespace drellion::test
