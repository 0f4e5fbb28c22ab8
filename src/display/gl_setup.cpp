// GL viewport, projection and initial state.
#include "display/gl_setup.h"

#include "gl/gl_api.h"

namespace drellion {

// Sets up fixed-function GL for the show, with whole-window resizing passing through the general
// viewport call; a GL context must be current.
void ResizeViewport(int width, int height) {
    SetViewport({0, 0, width, height});
}

void SetViewport(const PixelRect& area) {
    glViewport(area.X, area.Y, area.Width, area.Height > 0 ? area.Height : 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.333, 1.0, 100.0);
    // Leaves the model-view matrix selected, so later matrix calls do not alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void InitGLState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glAlphaFunc(GL_GREATER, 0.9f);
}

}  // namespace drellion
