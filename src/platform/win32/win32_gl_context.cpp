// WGL set-up in the order the show needs it, and the swap-interval extension.
#include "platform/win32/win32_gl_context.h"

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "render/gl_functions.h"

namespace drellion {
namespace {

using GetExtensionsStringExt = const char*(WINAPI*)();
using GetExtensionsStringArb = const char*(WINAPI*)(HDC);
using SwapIntervalExt = BOOL(WINAPI*)(int);
using GetSwapIntervalExt = int(WINAPI*)();

// A WGL entry point of the current context, cast to its type; null when missing.
template <typename Function>
Function WglProc(const char* name) {
    PROC address = wglGetProcAddress(name);
    // Some drivers return small numbers instead of null for unknown names.
    const auto value = reinterpret_cast<std::intptr_t>(address);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// True when the space-separated `list` names `name` exactly.
bool ListNames(const char* list, const char* name) {
    if (!list) return false;
    // Spaces around both the list and the name make only whole words match, also at either end of
    // the list. "WGL_EXT_swap_control" is thus not found inside "WGL_EXT_swap_control_tear".
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Step `what` failed: the error that ends the start of the show, with the system's error code.
ShowStartError SetupFailure(MessageId what) {
    return ShowStartError(MessageId::GlSetupFailed, {MessageText(what), std::to_string(GetLastError())});
}

}  // namespace

// These values are a wish: ChoosePixelFormat looks for the nearest format the device offers, which
// may differ in any of them.
PIXELFORMATDESCRIPTOR PixelFormatRequest(int colorBits) {
    PIXELFORMATDESCRIPTOR request;
    std::memset(&request, 0, sizeof request);
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    // The field is one byte, so only the low eight bits count: 32 stays 32, while 256 would become
    // 0. The depth buffer below asks for the same number of bits as the colours.
    request.cColorBits = static_cast<BYTE>(colorBits & 0xFF);
    request.cRedBits = 24;
    request.cRedShift = 8;
    request.cGreenBits = 24;
    request.cGreenShift = 8;
    request.cBlueBits = 24;
    request.cBlueShift = 8;
    request.cAccumBits = 64;
    request.cAccumRedBits = 24;
    request.cAccumGreenBits = 24;
    request.cAccumBlueBits = 24;
    request.cDepthBits = static_cast<BYTE>(colorBits & 0xFF);
    request.cStencilBits = 8;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

// Each handle is stored in `context` as soon as it is obtained, so after a throw ReleaseGL can
// free whatever was reached. The window must outlive the context, since ReleaseGL needs it to give
// the device context back.
void SetupGLContext(HWND window, int colorBits, WglContext& context) {
    context.Window = window;
    context.DeviceContext = GetDC(window);
    if (!context.DeviceContext) throw SetupFailure(MessageId::GlWindowHasNoDeviceContext);
    PIXELFORMATDESCRIPTOR descriptor = PixelFormatRequest(colorBits);
    const int format = ChoosePixelFormat(context.DeviceContext, &descriptor);
    if (format == 0) throw SetupFailure(MessageId::NoPixelFormat);
    // Overwrites the request with the properties of the format actually chosen, which
    // SetPixelFormat receives next.
    if (DescribePixelFormat(context.DeviceContext, format, sizeof descriptor, &descriptor) == 0) {
        throw SetupFailure(MessageId::PixelFormatNotDescribed);
    }
    // This has to come before wglCreateContext, which builds on the format of the device context.
    // A window's pixel format can be set only once, so a second attempt with another format needs
    // a new window.
    if (!SetPixelFormat(context.DeviceContext, format, &descriptor)) throw SetupFailure(MessageId::PixelFormatNotSet);
    context.Context = wglCreateContext(context.DeviceContext);
    if (!context.Context) throw SetupFailure(MessageId::NoRenderingContext);
    // The context becomes current for the calling thread only. The extension lookups below depend
    // on it, so they belong on this thread and after this call.
    if (!wglMakeCurrent(context.DeviceContext, context.Context)) throw SetupFailure(MessageId::RenderingContextNotCurrent);
}

// Copes with a partly filled context and clears each handle it frees, so a second call does
// nothing. The rendering context is released before the device context it was made on.
void ReleaseGL(WglContext& context) {
    if (context.Context) {
        if (context.DeviceContext) wglMakeCurrent(context.DeviceContext, nullptr);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context.Context);
        context.Context = nullptr;
    }
    if (context.DeviceContext) {
        ReleaseDC(context.Window, context.DeviceContext);
        context.DeviceContext = nullptr;
    }
}

bool HasWglExtension(HDC deviceContext, const char* name) {
    // The function that lists the extensions is itself an extension, so it has to be looked up and
    // may be missing. In that case, or when the name is not in its list, the next source is asked.
    if (auto ext = WglProc<GetExtensionsStringExt>("wglGetExtensionsStringEXT"); ext && ListNames(ext(), name)) {
        return true;
    }
    if (auto arb = WglProc<GetExtensionsStringArb>("wglGetExtensionsStringARB");
        arb && ListNames(arb(deviceContext), name)) {
        return true;
    }
    // Older drivers list the WGL extensions among the GL ones.
    return HasGlExtension(LoadGlFunctions(&WglProcAddress), name);
}

// Gives LoadGlFunctions a plain function to look up entry points with. Going through WglProc turns
// the small-number failure values into null as well.
void* WglProcAddress(const char* name) {
    return WglProc<void*>(name);
}

bool SetVSync(HDC deviceContext) {
    if (!HasWglExtension(deviceContext, "WGL_EXT_swap_control")) return false;
    auto setInterval = WglProc<SwapIntervalExt>("wglSwapIntervalEXT");
    auto getInterval = WglProc<GetSwapIntervalExt>("wglGetSwapIntervalEXT");
    if (!setInterval || !getInterval) return false;
    // An interval of 1 makes each buffer swap wait for one vertical retrace. The value is read
    // back because a driver setting can overrule the request, so the result tells what is in
    // force, not what was asked.
    if (getInterval() != 1) setInterval(1);
    return getInterval() == 1;
}

}  // namespace drellion
