// The canvas, its WebGL 2 context and the page's input.
#include "platform/web/web_show_platform.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "display/loader_drawing.h"
#include "render/open_renderer.h"
#include "render/renderer_unavailable.h"

namespace drellion {
namespace {

// The largest side of the canvas in device pixels: past it a phone's or a 5K display's
// fill would cost more than the show is worth.
constexpr int LargestCanvasSide = 4096;

// A key as the core sees it: the browser's keyCode is the Windows virtual-key code.
Event KeyEvent(int eventType, const EmscriptenKeyboardEvent& key) {
    Event event;
    const int code = static_cast<int>(key.keyCode & 0xFF);
    event.Code = code;
    event.AltDown = key.altKey != 0;
    if (eventType == EMSCRIPTEN_EVENT_KEYUP) {
        event.Kind = EventKind::KeyUp;
    } else if (key.altKey || code == VkF10 || code == VkMenu) {
        event.Kind = EventKind::SysKeyDown;
    } else {
        event.Kind = EventKind::KeyDown;
    }
    return event;
}

// The page's keys, for the frame loop; the browser still gets them (F11, shortcuts).
EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* key, void* show) {
    if (!key->repeat) static_cast<WebShowPlatform*>(show)->Post(KeyEvent(eventType, *key));
    return EM_FALSE;
}

// Clicks and moves over the canvas.
EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent*, void* show) {
    Event event;
    event.Kind = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? EventKind::ButtonDown : EventKind::MouseMove;
    static_cast<WebShowPlatform*>(show)->Post(event);
    return EM_FALSE;
}

// Wheel turns over the canvas.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent*, void* show) {
    Event event;
    event.Kind = EventKind::Wheel;
    static_cast<WebShowPlatform*>(show)->Post(event);
    return EM_FALSE;
}

// The page changed size (a window resize, a turn of the phone, full screen).
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* platform) {
    auto* show = static_cast<WebShowPlatform*>(platform);
    if (show->FitCanvas()) {
        const DisplayMetrics size = show->MeasureDisplay();
        Event event;
        event.Kind = EventKind::Size;
        event.Width = size.Width;
        event.Height = size.Height;
        show->Post(event);
    }
    return EM_FALSE;
}

}  // namespace

WebShowPlatform::WebShowPlatform() {
    FitCanvas();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(WebCanvasSelector, &attributes);
    if (context <= 0) throw ShowStartError(MessageId::NoWebGl2);
    context_ = context;
    emscripten_webgl_make_context_current(context);
    try {
        renderer_ = OpenRenderer(nullptr);
    } catch (const RendererUnavailable& error) {
        throw ShowStartError(MessageId::GlSetupFailed, {error.what(), "0"});
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_mousedown_callback(WebCanvasSelector, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(WebCanvasSelector, this, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(WebCanvasSelector, this, EM_FALSE, OnWheel);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
}

WebShowPlatform::~WebShowPlatform() { ReleaseGL(); }

bool WebShowPlatform::FitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(WebCanvasSelector, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::clamp(static_cast<int>(std::lround(cssWidth * ratio)), 1, LargestCanvasSide);
    const int height = std::clamp(static_cast<int>(std::lround(cssHeight * ratio)), 1, LargestCanvasSide);
    if (width == width_ && height == height_) return false;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(WebCanvasSelector, width, height);
    return true;
}

DisplayMetrics WebShowPlatform::MeasureDisplay() { return {width_, height_, 24}; }

// Drawn into the canvas now, shown when the loading step hands the browser its turn.
void WebShowPlatform::ShowLoadingScreen(const LoaderScene& scene) {
    DrawLoaderScene(*renderer_, scene, width_, height_);
    EM_ASM(if (Module.drellionLoadingScreen) Module.drellionLoadingScreen(););
}

void WebShowPlatform::ShowGLWindow() { EM_ASM(if (Module.drellionShowUp) Module.drellionShowUp();); }

bool WebShowPlatform::PollEvent(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

// The browser shows the frame once the animation callback returns; the page hears of the
// first frames (its loading screen goes, the tests and benchmarks count them).
void WebShowPlatform::SwapBuffers() {
    ++framesShown_;
    if (framesShown_ <= 2) EM_ASM({ if (Module.drellionFrameShown) Module.drellionFrameShown($0); }, framesShown_);
}

void WebShowPlatform::ReleaseGL() {
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    context_ = 0;
}

}  // namespace drellion
