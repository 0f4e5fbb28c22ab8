// The preview on Linux: the preview picture stretched over the host window given on the
// command line, in a child window of ours; the core says when to paint.
#include "platform/x11/x11_preview.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>

#include "images/preview_frame.h"
#include "platform/x11/x11_errors.h"
#include "platform/x11/x11_saver_platform.h"
#include "platform/linux/linux_signals.h"

namespace drellion {
namespace {

// The saver's child window in the host and what it draws.
class PreviewWindow final : public PreviewPlatform {
public:
    // Creates the child over the whole host; IsOpen() tells whether that worked. The window
    // owns the display connection from then on.
    PreviewWindow(Display* display, Window host, RgbPicture picture);
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // True when the child window exists.
    bool IsOpen() const { return child_ != 0; }
    void Paint() override { PaintPreview(); }
    // Ends when the host or the child is destroyed, or a stop signal (SIGTERM, SIGINT,
    // SIGHUP) arrives.
    bool WaitForEvents(int ms) override;

private:
    // Handles one event; false when the preview has to end.
    bool Handle(const XEvent& event);
    // Fits the picture to a new size of the host.
    void Resize(int width, int height);
    // Copies the stretched picture into the child window.
    void PaintPreview();
    // The X pixel value of an RGB colour in the child's visual.
    unsigned long PixelOf(const std::uint8_t* rgb) const;

    Display* display_;
    Window host_;
    Window child_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    GC gc_ = nullptr;
    RgbPicture picture_;
    XImage* image_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

PreviewWindow::PreviewWindow(Display* display, Window host, RgbPicture picture)
    : display_(display), host_(host), picture_(std::move(picture)) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, host_, &attributes)) return;
    // The host's size changes and its destruction reach us; its input stays with its owner.
    XSelectInput(display_, host_, StructureNotifyMask);
    XSync(display_, False);
    if (TakeWindowGone(host_)) return;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    XSetWindowAttributes settings{};
    settings.event_mask = ExposureMask | StructureNotifyMask;
    settings.background_pixmap = None;
    child_ = XCreateWindow(display_, host_, 0, 0, static_cast<unsigned>(std::max(attributes.width, 1)),
                           static_cast<unsigned>(std::max(attributes.height, 1)), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask | CWBackPixmap, &settings);
    XSync(display_, False);
    if (TakeWindowGone(host_) || child_ == 0) {
        child_ = 0;
        return;
    }
    gc_ = XCreateGC(display_, child_, 0, nullptr);
    XMapWindow(display_, child_);
    Resize(attributes.width, attributes.height);
}

PreviewWindow::~PreviewWindow() {
    if (image_) XDestroyImage(image_);
    if (gc_) XFreeGC(display_, gc_);
    XCloseDisplay(display_);
}

bool PreviewWindow::WaitForEvents(int ms) {
    pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
    if (XPending(display_) == 0) {
        if (poll(&descriptor, 1, std::max(ms, 0)) < 0 && errno != EINTR) return false;
        if (descriptor.revents & (POLLHUP | POLLERR)) return false;
    }
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (!Handle(event)) return false;
    }
    return !(TakeWindowGone(host_) || TakeWindowGone(child_) || StopSignalled());
}

bool PreviewWindow::Handle(const XEvent& event) {
    switch (event.type) {
        case DestroyNotify:
            return event.xdestroywindow.window != host_ && event.xdestroywindow.window != child_;
        case ConfigureNotify:
            if (event.xconfigure.window == host_ && (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
                XResizeWindow(display_, child_, static_cast<unsigned>(std::max(event.xconfigure.width, 1)),
                              static_cast<unsigned>(std::max(event.xconfigure.height, 1)));
                Resize(event.xconfigure.width, event.xconfigure.height);
                PaintPreview();
            }
            return true;
        case Expose:
            if (event.xexpose.count == 0) PaintPreview();
            return true;
        default: return true;
    }
}

void PreviewWindow::Resize(int width, int height) {
    if (image_) XDestroyImage(image_);
    image_ = nullptr;
    width_ = width;
    height_ = height;
    const RgbPicture frame = PreviewFrame(picture_, width, height);
    if (frame.Width == 0) return;
    const int bitsPerPixel = depth_ > 16 ? 32 : (depth_ > 8 ? 16 : 8);
    const std::size_t bytes = static_cast<std::size_t>(frame.Width) * frame.Height * (bitsPerPixel / 8);
    auto* data = static_cast<char*>(std::malloc(bytes));  // XDestroyImage frees it with free()
    if (!data) return;
    image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                          static_cast<unsigned>(frame.Width), static_cast<unsigned>(frame.Height), bitsPerPixel, 0);
    if (!image_) {
        std::free(data);
        return;
    }
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) XPutPixel(image_, x, y, PixelOf(frame.At(x, y)));
    }
}

void PreviewWindow::PaintPreview() {
    if (!image_) return;
    XPutImage(display_, child_, gc_, image_, 0, 0, 0, 0, static_cast<unsigned>(image_->width),
              static_cast<unsigned>(image_->height));
    XFlush(display_);
}

unsigned long PreviewWindow::PixelOf(const std::uint8_t* rgb) const {
    const unsigned long masks[3] = {visual_->red_mask, visual_->green_mask, visual_->blue_mask};
    if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0) {
        return (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) >= 12750 ? WhitePixel(display_, DefaultScreen(display_))
                                                                   : BlackPixel(display_, DefaultScreen(display_));
    }
    unsigned long pixel = 0;
    for (int i = 0; i < 3; ++i) {
        const int shift = std::countr_zero(masks[i]);
        const unsigned long top = masks[i] >> shift;
        pixel |= ((rgb[i] * top + 127) / 255) << shift;
    }
    // Bits of the depth outside the colour masks (alpha of a 32-bit visual) are set: opaque.
    const unsigned long depthBits = depth_ >= 32 ? 0xFFFFFFFFUL : ((1UL << depth_) - 1);
    return pixel | (depthBits & ~(masks[0] | masks[1] | masks[2]));
}

}  // namespace

std::unique_ptr<PreviewPlatform> OpenX11Preview(std::int64_t hostWindow, const RgbPicture& picture) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw ShowStartError(MessageId::PreviewNeedsDisplay);
    InstallQuietXErrorHandler();
    auto preview = std::make_unique<PreviewWindow>(display, static_cast<Window>(hostWindow), picture);
    if (!preview->IsOpen()) return nullptr;
    return preview;
}

}  // namespace drellion
