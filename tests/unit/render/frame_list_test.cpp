// The show's frames and loading screen as drawing lists, built without GL: which draws, with
// which state, textures and colours; and what the show on the in-memory platform hands its
// back end.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/compose_frame.h"
#include "display/loader_drawing.h"
#include "images/loader_scene.h"
#include "platform/null/null_platform.h"
#include "shell/start_saver.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

// The draws of a list (its Triangles and CrossFade commands).
std::vector<DrawCommand> Draws(const DrawList& list) {
    // Keeps the list's order, so a test can index the tunnel first and the texts after it. The
    // commands are copied, so the result may outlive a temporary list.
    std::vector<DrawCommand> draws;
    for (const DrawCommand& c : list.Commands) {
        if (c.Kind == DrawKind::Triangles || c.Kind == DrawKind::CrossFade) draws.push_back(c);
    }
    return draws;
}

// A frame of `state` over one 800 × 600 monitor.
DrawList FrameOf(const TunnelState& state, bool texts = false) {
    static TunnelDrawing drawing;
    SaverSettings settings;
    // One flag turns on both the FPS counter and the clock, which adds two draws after the
    // tunnel's.
    settings.ShowFps = texts;
    settings.Clock12h = texts;
    OverlayPlacement overlays;
    overlays.FPS_Text_X = -0.5f;
    overlays.Clock_Text_X = 0.2f;
    DrawList list;
    // With no monitors given, the layout falls back on the 800 by 600 rectangle. 9 is the font's
    // texture, 58 the frame rate shown, and the time reads as "10:42:07 AM" on the clock.
    BuildFrame(list, LayOutMonitors({}, MonitorMode::Primary, {0, 0, 800, 600}), 600,
               {state, drawing, 9, settings, overlays, 58, TimeOfDay{10, 42, 7}});
    return list;
}

// The distinct colours of a draw's vertices.
std::vector<std::array<float, 4>> Colours(const DrawList& list, const DrawCommand& draw) {
    std::vector<std::array<float, 4>> colours;
    // Walks the draw's own range of indices, so vertices of other draws in the list are left out.
    // Colours come in order of first appearance and are compared exactly.
    for (std::uint32_t i = draw.FirstIndex; i < draw.FirstIndex + draw.IndexCount; ++i) {
        const DrawVertex& v = list.Vertices[list.Indices[i]];
        const std::array<float, 4> c{v.R, v.G, v.B, v.A};
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    return colours;
}

constexpr std::uint32_t TunnelIndices = 38 * 12 * 6;  // 38 bands of 12 quads, two triangles each

TEST(FrameList, OneLayerIsOneOpaqueDrawOfEveryBandOverAClearedFrame) {
    TunnelState state;
    // Tint and the idle state are on by default; both are turned off to leave a plain white layer.
    state.FadeIN_Tint_On = false;
    state.Blend_Idle = false;
    state.Texture_A = 3;
    const DrawList list = FrameOf(state);
    // At least a viewport, a clear and a draw must be there before the commands are read by
    // position.
    ASSERT_GE(list.Commands.size(), 3u);
    EXPECT_EQ(list.Commands[0].Kind, DrawKind::Viewport);
    EXPECT_EQ(list.Commands[0].Area, (DrawRect{0, 0, 800, 600}));
    EXPECT_EQ(list.Commands[1].Kind, DrawKind::Clear);
    EXPECT_TRUE(list.Commands[1].ClearDepth);
    const std::vector<DrawCommand> draws = Draws(list);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Kind, DrawKind::Triangles);
    EXPECT_EQ(draws[0].Texture, 3u);
    EXPECT_EQ(draws[0].IndexCount, TunnelIndices);
    EXPECT_EQ(draws[0].Blend, DrawBlend::Replace);
    EXPECT_EQ(draws[0].Depth, DrawDepth::LessOrEqual);
    // A limit below zero lets every alpha through, so the alpha test discards nothing of the
    // tunnel.
    EXPECT_LT(draws[0].AlphaAbove, 0.0f);
    // In a column-major matrix, element 14 is the movement along z.
    EXPECT_FLOAT_EQ(draws[0].ModelView.M[14], -4.2f) << "the tunnel stands 4.2 into the screen";
    EXPECT_EQ(Colours(list, draws[0]), (std::vector<std::array<float, 4>>{{1, 1, 1, 1}}));
}

TEST(FrameList, TheColoursOfTheBandsFollowTintShadeAndCrossFade) {
    TunnelState tinted;
    // Each channel is divided by 255: 255 gives 1.0, 51 gives 0.2 and 0 stays 0.
    tinted.FadeIN_Red = 255;
    tinted.FadeIN_Green = 51;
    tinted.FadeIN_Blue = 0;
    const DrawList tint = FrameOf(tinted);
    EXPECT_EQ(Colours(tint, Draws(tint)[0]), (std::vector<std::array<float, 4>>{{1.0f, 0.2f, 0.0f, 1.0f}}));

    TunnelState idle;
    idle.FadeIN_Tint_On = false;
    const DrawList shaded = FrameOf(idle);
    // The order matters in the comparison below: full white is met first, the 0.9 of the last band
    // after it.
    const std::vector<std::array<float, 4>> shades = Colours(shaded, Draws(shaded)[0]);
    EXPECT_EQ(Draws(shaded)[0].Depth, DrawDepth::Less);
    EXPECT_EQ(shades, (std::vector<std::array<float, 4>>{{1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}})) << "the last band darkens";

    TunnelState fade;
    fade.FadeIN_Tint_On = false;
    fade.Blend_Idle = false;
    fade.Layer_B_On = true;
    // Layer A takes the factor itself, 0.25, in all four channels of its vertices. Layer B takes 1
    // - 0.25 = 0.75, carried in the draw's colour.
    fade.Blend_Factor = 0.25f;
    fade.Texture_A = 4;
    fade.Texture_B = 5;
    const DrawList both = FrameOf(fade);
    const std::vector<DrawCommand> draws = Draws(both);
    ASSERT_EQ(draws.size(), 1u) << "both layers in one draw";
    EXPECT_EQ(draws[0].Kind, DrawKind::CrossFade);
    EXPECT_EQ(draws[0].Texture, 4u);
    EXPECT_EQ(draws[0].TextureB, 5u);
    EXPECT_EQ(draws[0].Blend, DrawBlend::Replace);
    EXPECT_FLOAT_EQ(draws[0].Colour.A, 0.75f) << "layer B at one minus the blend factor";
    EXPECT_EQ(Colours(both, draws[0]), (std::vector<std::array<float, 4>>{{0.25f, 0.25f, 0.25f, 0.25f}}))
        << "layer A premultiplied, as drawn over black";

    // The other fields stay as they were, so B keeps its weight of 0.75. With no second layer to
    // mix, that weight moves from the draw's colour into the vertices.
    fade.Layer_A_On = false;  // a fade that ends in slot B: B alone over black
    const DrawList onlyB = FrameOf(fade);
    ASSERT_EQ(Draws(onlyB).size(), 1u);
    EXPECT_EQ(Draws(onlyB)[0].Texture, 5u);
    EXPECT_EQ(Colours(onlyB, Draws(onlyB)[0]), (std::vector<std::array<float, 4>>{{0.75f, 0.75f, 0.75f, 0.75f}}));
}

TEST(FrameList, TextsStandInFrontAlphaTestedAndBlendOnlyOverACrossFade) {
    TunnelState state;
    state.FadeIN_Tint_On = false;
    const DrawList idle = FrameOf(state, true);
    const std::vector<DrawCommand> draws = Draws(idle);
    ASSERT_EQ(draws.size(), 3u) << "the tunnel, the FPS counter, the clock";
    const DrawCommand& fps = draws[1];
    EXPECT_EQ(fps.Texture, 9u) << "the font";
    EXPECT_FLOAT_EQ(fps.AlphaAbove, 0.9f);
    EXPECT_EQ(fps.Blend, DrawBlend::Replace);
    // Two triangles a character make 6 indices, so "58" takes 12.
    EXPECT_EQ(fps.IndexCount, 2u * 6u) << "\"58\": one quad a character";
    // The first character's quad: 0.028 wide, ending one advance (0.028) after x, 0.028 high
    // around y, just beyond the near plane.
    const DrawVertex& corner = idle.Vertices[idle.Indices[fps.FirstIndex]];
    // The left edge is x + 0.028 - 0.028, the advance less the width, which is the -0.5 set in
    // FrameOf. The lower edge is half the height, 0.014, below the line at 0.39.
    EXPECT_NEAR(corner.X, -0.5f, 1e-6);
    EXPECT_NEAR(corner.Y, 0.39f - 0.014f, 1e-6);
    EXPECT_FLOAT_EQ(corner.Z, -1.001f);
    // The space takes a quad too: 8 characters of time, the space and "AM" make 11, or 66 indices.
    EXPECT_EQ(draws[2].IndexCount, 11u * 6u) << "\"10:42:07 AM\"";

    // These two changes start a cross-fade, which moves the texts from replacing to mixing by
    // alpha.
    state.Blend_Idle = false;
    state.Layer_B_On = true;
    const std::vector<DrawCommand> fading = Draws(FrameOf(state, true));
    EXPECT_EQ(fading[1].Blend, DrawBlend::AlphaMix);
    EXPECT_EQ(fading[1].Depth, DrawDepth::LessOrEqual);
}

TEST(FrameList, EveryTunnelMonitorDrawsTheSameVerticesInItsViewportAfterOneClear) {
    const std::vector<MonitorInfo> monitors = {{{0, 0, 1280, 1024}, true, 60}, {{1280, 0, 1920, 1080}, false, 60}};
    TunnelState state;
    TunnelDrawing drawing;
    const SaverSettings settings;
    const OverlayPlacement overlays;
    const FrameInputs inputs{state, drawing, 9, settings, overlays, 1, TimeOfDay{}};
    DrawList all;
    BuildFrame(all, LayOutMonitors(monitors, MonitorMode::All, {0, 0, 3200, 1080}), 1080, inputs);
    std::vector<DrawRect> viewports;
    int clears = 0;
    for (const DrawCommand& c : all.Commands) {
        if (c.Kind == DrawKind::Viewport) viewports.push_back(c.Area);
        clears += c.Kind == DrawKind::Clear;
    }
    // The first monitor is 1024 high in a window of 1080, so its lower edge lies 1080 - 1024 = 56
    // above the bottom. The second fills the height and starts at 0.
    EXPECT_EQ(viewports, (std::vector<DrawRect>{{0, 56, 1280, 1024}, {1280, 0, 1920, 1080}})) << "GL counts from the bottom";
    EXPECT_EQ(clears, 1);
    const std::vector<DrawCommand> draws = Draws(all);
    ASSERT_EQ(draws.size(), 2u);
    // Both draws point at the same indices, so a further monitor costs a command and no vertices:
    // 38 * 12 * 4 = 1824 for the two together.
    EXPECT_EQ(draws[0].FirstIndex, draws[1].FirstIndex);
    EXPECT_EQ(all.Vertices.size(), 38u * 12u * 4u) << "built once";

    DrawList primary;
    // Only the monitor marked true is drawn in this mode.
    BuildFrame(primary, LayOutMonitors(monitors, MonitorMode::Primary, {0, 0, 3200, 1080}), 1080, inputs);
    EXPECT_EQ(Draws(primary).size(), 1u) << "the other monitor stays black";
}

TEST(LoaderList, ThePictureFillsThePixelSpaceAndTheCornersKeepTheirSizes) {
    const LoaderScene scene = BuildLoaderScene(1280, 1024);
    LoaderTextures textures{7, {}};
    // Numbers from 20 up differ from the picture's 7 and from one another, so a texture given to
    // the wrong corner shows.
    for (std::size_t i = 0; i < scene.Corners.size(); ++i) textures.Corners.push_back(static_cast<TextureName>(20 + i));
    DrawList list;
    BuildLoaderList(list, scene, textures, 1280, 1024);
    ASSERT_EQ(list.Commands[1].Kind, DrawKind::Clear);
    // The loading screen's draws have depth off, so clearing the colour is enough.
    EXPECT_FALSE(list.Commands[1].ClearDepth);
    const std::vector<DrawCommand> draws = Draws(list);
    ASSERT_EQ(draws.size(), 1 + scene.Corners.size());
    EXPECT_EQ(draws[0].Texture, 7u);
    for (const DrawCommand& d : draws) {
        EXPECT_EQ(d.Depth, DrawDepth::Off);
        EXPECT_FLOAT_EQ(d.AlphaAbove, 0.5f) << "the corners' key colour left out";
    }
    // Relies on a quad's four vertices lying one after another, with the draw's first index at the
    // top left. Adding 2 then gives the bottom right; y grows downwards here.
    const auto pixel = [&](const DrawCommand& d, int corner) { return list.Vertices[list.Indices[d.FirstIndex] + corner]; };
    EXPECT_EQ((std::pair{pixel(draws[0], 0).X, pixel(draws[0], 2).Y}), (std::pair{0.0f, 1024.0f}));
    EXPECT_EQ(pixel(draws[0], 2).X, 1280.0f);
    for (std::size_t i = 0; i < scene.Corners.size(); ++i) {
        const LoaderCorner& corner = scene.Corners[i];
        // Draw 0 is the picture, so corner i is draw i + 1.
        const DrawVertex topLeft = pixel(draws[i + 1], 0), bottomRight = pixel(draws[i + 1], 2);
        EXPECT_EQ(draws[i + 1].Texture, textures.Corners[i]);
        EXPECT_EQ(topLeft.X, static_cast<float>(corner.Left));
        EXPECT_EQ(bottomRight.Y - topLeft.Y, static_cast<float>(corner.Picture.Height));
    }
}

TEST(ShowDrawing, TheShowHandsItsBackEndOneListAFrameAndLetsTheLoadersPicturesGo) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // -1 stands for a first frame that never came, so the check for 0 below cannot pass without
    // one.
    int preparationsAtFirstFrame = -1, crossFadePreparations = 0, frames = 0;
    std::size_t texturesLeft = 0;
    DrawList last;
    platform.PrepareShow = [&](test::NullShowPlatform& show) {
        show.MaxFrames = 5;
        // The null platform draws no loading screen; the test does what a GL shell does.
        DrawLoaderScene(show.Drawing, BuildLoaderScene(320, 240), 320, 240);
        // Counted right after the loading screen is drawn, before a frame of the show adds
        // textures of its own.
        texturesLeft = show.Drawing.LiveTextures.size();
        // Runs after each frame and overwrites the counts and the list, so what remains belongs to
        // the last frame. Only the first frame's count of preparations is kept apart.
        show.AfterFrame = [&](int frame) {
            if (frame == 1) preparationsAtFirstFrame = show.Drawing.CrossFadePreparations;
            crossFadePreparations = show.Drawing.CrossFadePreparations;
            frames = show.Drawing.ListsDrawn;
            last = show.Drawing.LastList;
        };
    };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    EXPECT_EQ(texturesLeft, 0u) << "the loading screen's pictures are let go";
    EXPECT_EQ(preparationsAtFirstFrame, 0) << "the first frame does not wait for the cross-fade's preparation";
    // Together with the 0 above: the preparation happens after the first frame, and once for the
    // whole show.
    EXPECT_EQ(crossFadePreparations, 1);
    EXPECT_EQ(frames, 6) << "the loading screen and five frames";
    ASSERT_FALSE(Draws(last).empty());
    EXPECT_EQ(Draws(last)[0].IndexCount, TunnelIndices);
}

}  // namespace
}  // namespace drellion
