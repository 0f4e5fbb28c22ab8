// The loading screen drawn by the core into an XImage's memory and put on the window: a shared
// memory segment where MIT-SHM works for this client, else the pixels through the socket.
#include "platform/x11/x11_loader_image.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

#include "images/loader_pixels.h"
#include "platform/x11/x11_errors.h"

namespace drellion {
namespace {

// This machine's byte order as Xlib names it.
int NativeByteOrder() {
    return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

// The bits a pixel of `depth` takes in an image, 0 when the server lists no such format.
int BitsPerPixel(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats) XFree(formats);
    return bits;
}

// Set while an attach is tried: an X error then means the server cannot reach our segment
// (a connection from another machine).
bool attachFailed = false;
XErrorHandler quietHandler = nullptr;

// Notes the failed attach and passes every error on to the quiet handler.
int OnAttachError(Display* display, XErrorEvent* error) {
    attachFailed = true;
    return quietHandler ? quietHandler(display, error) : 0;
}

// Through a shared memory segment; false when MIT-SHM is not offered or does not work for us.
bool PutShared(Display* display, ::Window window, Visual* visual, int depth, const LoaderScene& scene, int width,
               int height, const PixelMasks& masks) {
    if (!XShmQueryExtension(display)) return false;
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    if (image->bits_per_pixel != 32 || image->byte_order != NativeByteOrder()) {
        XDestroyImage(image);
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    image->data = segment.shmaddr;
    segment.readOnly = True;
    XSync(display, False);
    attachFailed = false;
    quietHandler = XSetErrorHandler(&OnAttachError);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(quietHandler);
    // Marked for removal at once: the segment goes with the last detach, whatever happens.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    const bool attached = !attachFailed;
    if (attached) {
        DrawLoaderPixels(scene, width, height, masks, reinterpret_cast<std::uint8_t*>(image->data),
                         static_cast<std::size_t>(image->bytes_per_line));
        GC gc = XCreateGC(display, window, 0, nullptr);
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), False);
        XFreeGC(display, gc);
        XSync(display, False);  // the server has read the segment
        XShmDetach(display, &segment);
        XSync(display, False);
    }
    shmdt(segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return attached;
}

// Through the socket.
bool PutThroughSocket(Display* display, ::Window window, Visual* visual, int depth, const LoaderScene& scene,
                      int width, int height, const PixelMasks& masks) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    auto* pixels = static_cast<char*>(std::malloc(stride * static_cast<std::size_t>(height)));
    if (!pixels) return false;
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, pixels,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 static_cast<int>(stride));
    if (!image) {
        std::free(pixels);
        return false;
    }
    image->byte_order = NativeByteOrder();  // Xlib reorders for a server that differs
    DrawLoaderPixels(scene, width, height, masks, reinterpret_cast<std::uint8_t*>(pixels), stride);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XSync(display, False);
    XDestroyImage(image);  // frees the pixels too
    return true;
}

}  // namespace

LoaderImageWay PutLoaderImage(Display* display, ::Window window, const LoaderScene& scene, int width, int height) {
    if (width <= 0 || height <= 0) return LoaderImageWay::NotPut;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || TakeWindowGone(window)) return LoaderImageWay::NotPut;
    Visual* visual = attributes.visual;
    if (visual->c_class != TrueColor || BitsPerPixel(display, attributes.depth) != 32) return LoaderImageWay::NotPut;
    const PixelMasks masks{static_cast<std::uint32_t>(visual->red_mask), static_cast<std::uint32_t>(visual->green_mask),
                           static_cast<std::uint32_t>(visual->blue_mask)};
    if (PutShared(display, window, visual, attributes.depth, scene, width, height, masks)) {
        return LoaderImageWay::SharedMemory;
    }
    if (PutThroughSocket(display, window, visual, attributes.depth, scene, width, height, masks)) {
        return LoaderImageWay::Socket;
    }
    return LoaderImageWay::NotPut;
}

}  // namespace drellion
