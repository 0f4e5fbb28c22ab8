// The back end a context gets, from its version string and the user's request; the matrices
// the core computes; the vertices' transform to clip coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "render/clip_vertices.h"
#include "render/gl_functions.h"
#include "render/matrix.h"
#include "render/open_renderer.h"

namespace drellion {
namespace {

TEST(RendererChoice, EachContextGetsTheBackEndThatRunsThere) {
    struct Case {
        const char* Version;
        const char* Request;
        const char* Expected;
    };
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", nullptr, "gl2"},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "gl1", "gl1"},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "gl2", "gl2"},
        {"2.1 Mesa 10.0", "something", "gl2"},
        {"1.1.0", nullptr, "gl1"},  // Windows' own software OpenGL
        {"1.4 (2.1 Mesa 7.0)", "gl2", "gl1"},  // below 2.0 only the fixed function runs
        {"OpenGL ES 3.0 Mesa 22.3.6", nullptr, "gl2"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "gl1", "gl2"},  // ES has no fixed function
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", nullptr, "gl2"},
        {"OpenGL ES 2.0 Mesa 22.3.6", nullptr, ""},  // no mipmapped pictures of any size
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseRenderer(ParseGlVersion(c.Version), ParseRendererRequest(c.Request)), c.Expected)
            << c.Version << " asked " << (c.Request ? c.Request : "nothing");
    }
    EXPECT_FALSE(ParseGlVersion(nullptr).AtLeast(1, 0));
}

TEST(Matrices, TheProjectionIsGluPerspectivesAndTheOrthoGlOrthos) {
    // gluPerspective(45, 1.333, 1, 100): cot(22.5°) = 2.41421.
    const Matrix4 p = PerspectiveMatrix(45.0, 1.333, 1.0, 100.0);
    EXPECT_NEAR(p.M[0], 2.41421356 / 1.333, 1e-6);
    EXPECT_NEAR(p.M[5], 2.41421356, 1e-6);
    EXPECT_NEAR(p.M[10], -101.0 / 99.0, 1e-6);
    EXPECT_FLOAT_EQ(p.M[11], -1.0f);
    EXPECT_NEAR(p.M[14], -200.0 / 99.0, 1e-6);
    EXPECT_FLOAT_EQ(p.M[15], 0.0f);
    // glOrtho(0, 640, 480, 0, -1, 1): pixel space with y down onto -1 … 1.
    const Matrix4 o = OrthoMatrix(0, 640, 480, 0, -1, 1);
    const auto apply = [&](float x, float y) {
        return std::pair{o.M[0] * x + o.M[4] * y + o.M[12], o.M[1] * x + o.M[5] * y + o.M[13]};
    };
    EXPECT_EQ(apply(0, 0), (std::pair{-1.0f, 1.0f}));
    EXPECT_EQ(apply(640, 480), (std::pair{1.0f, -1.0f}));
    // Products apply the right-hand transform first.
    const Matrix4 moved = TranslationMatrix(1, 2, 3) * TranslationMatrix(10, 20, 30);
    EXPECT_EQ(moved.M[12], 11.0f);
    EXPECT_EQ(moved.M[14], 33.0f);
}

TEST(ClipVertices, EachVertexGoesThroughTheMatricesOfTheDrawThatUsesIt) {
    DrawList list;
    const DrawVertex v{0.5f, -0.25f, -2.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    DrawCommand near;
    near.Projection = PerspectiveMatrix(45.0, 1.333, 1.0, 100.0);
    near.ModelView = TranslationMatrix(0, 0, -4.2f);
    list.Draw(near, list.AddQuad(v, v, v, v));
    DrawCommand flat;
    flat.Projection = IdentityMatrix();
    flat.ModelView = IdentityMatrix();
    list.Draw(flat, list.AddQuad(v, v, v, v));
    std::vector<ClipVertex> clip;
    TransformToClip(list, clip);
    ASSERT_EQ(clip.size(), 8u);
    // Through the perspective: w is the distance in front of the eye, 2 + 4.2.
    EXPECT_NEAR(clip[0].W, 6.2f, 1e-5);
    EXPECT_NEAR(clip[0].X / clip[0].W, 0.5 * 2.41421356 / 1.333 / 6.2, 1e-5);
    EXPECT_FLOAT_EQ(clip[0].S, 0.1f);
    EXPECT_FLOAT_EQ(clip[0].A, 0.6f);
    // Through the identity: as given, w 1.
    EXPECT_FLOAT_EQ(clip[4].X, 0.5f);
    EXPECT_FLOAT_EQ(clip[4].Z, -2.0f);
    EXPECT_FLOAT_EQ(clip[4].W, 1.0f);
}

}  // namespace
}  // namespace drellion
