// The comparisons' context on Windows: WGL on a small hidden window, drawing into a
// framebuffer object of the frame's size (a hidden window's own pixels are undefined).
#include <windows.h>

#include "gl_contexts.h"
#include "render/gl_offscreen_frame.h"

namespace drellion::test {
namespace {

// A WGL context on a window of its own class.
class WglContext final : public DrawingContext {
public:
    WglContext() {
        WNDCLASSA windowClass{};
        // The window keeps one device context of its own, so the pixel format set on it below
        // stays in force until the window goes.
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DrellionGlTest";
        // For a second context in the same process this fails because the class exists already,
        // and the window is then made from the earlier registration.
        RegisterClassA(&windowClass);
        window_ = CreateWindowA("DrellionGlTest", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, windowClass.hInstance,
                                nullptr);
        dc_ = GetDC(window_);
        PIXELFORMATDESCRIPTOR format{};
        format.nSize = sizeof format;
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 24;
        format.cDepthBits = 24;
        // wglCreateContext needs a device context whose pixel format is already set.
        SetPixelFormat(dc_, ChoosePixelFormat(dc_, &format), &format);
        context_ = wglCreateContext(dc_);
        // wglGetProcAddress finds entry points only while a context is current, so this precedes
        // the frame, which is built through Lookup.
        MakeCurrent();
        frame_ = std::make_unique<GlOffscreenFrame>(FrameWidth, FrameHeight, Lookup());
        frame_->Bind();
    }
    ~WglContext() override {
        // The frame goes first, since its GL objects live in the context deleted below; the device
        // context is likewise released before its window is destroyed.
        frame_.reset();
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context_);
        ReleaseDC(window_, dc_);
        DestroyWindow(window_);
    }
    void MakeCurrent() override { wglMakeCurrent(dc_, context_); }
    GlLookup Lookup() const override {
        return [](const char* name) -> void* {
            PROC address = wglGetProcAddress(name);
            const auto value = reinterpret_cast<std::intptr_t>(address);
            // Some drivers report failure with 1, 2, 3 or -1 instead of null, so all of these
            // become null. Functions of GL 1.1 come back null too, as opengl32.dll exports them
            // directly.
            if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) return nullptr;
            return reinterpret_cast<void*>(address);
        };
    }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    std::unique_ptr<GlOffscreenFrame> frame_;
};

}  // namespace

std::unique_ptr<DrawingContext> OpenWglContext() {
    return std::make_unique<WglContext>();
}

}  // namespace drellion::test
