// The loading screen on the window: where the server renders (XRender), the loader picture goes
// up at its own size and the server stretches it over the window; else the core draws the
// whole screen into an XImage's memory, put through a shared memory segment where MIT-SHM
// works for this client, else through the socket.
#include "platform/x11/x11_loader_image.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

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

// Set while requests that may be refused are tried (an attach: the server cannot reach our
// segment from another machine; XRender's requests: a server without its formats or filters).
bool attachFailed = false;
XErrorHandler quietHandler = nullptr;

// Notes the failure and passes every error on to the quiet handler.
int OnAttachError(Display* display, XErrorEvent* error) {
    attachFailed = true;
    return quietHandler ? quietHandler(display, error) : 0;
}

// Rows of a picture sent to the server in one image: a small buffer, reused.
constexpr int UploadRows = 32;

// `picture` as a server-side picture of `format` (RGB24 or ARGB32) at its own size; `word`
// makes each pixel's 32-bit word from its red, green and blue. 0 when a request fails.
template <typename Word>
Picture UploadPicture(Display* display, ::Window window, XRenderPictFormat* format, int depth,
                      const RgbPicture& picture, const Word& word) {
    const Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(picture.Width),
                                        static_cast<unsigned>(picture.Height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 4;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(picture.Width) * UploadRows);
    XImage image{};
    image.width = picture.Width;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(words.data());
    image.byte_order = NativeByteOrder();
    image.bitmap_unit = 32;
    image.bitmap_bit_order = NativeByteOrder();
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = static_cast<int>(stride);
    image.bits_per_pixel = 32;
    for (int top = 0; top < picture.Height; top += UploadRows) {
        image.height = std::min(UploadRows, picture.Height - top);
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* source = picture.At(0, top + y);
            std::uint32_t* out = words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width);
            for (int x = 0; x < picture.Width; ++x, source += 3) out[x] = word(source);
        }
        if (!XInitImage(&image)) break;
        XPutImage(display, pixmap, gc, &image, 0, 0, 0, top, static_cast<unsigned>(picture.Width),
                  static_cast<unsigned>(image.height));
    }
    XFreeGC(display, gc);
    const Picture result = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
    XFreePixmap(display, pixmap);  // the picture keeps it
    return result;
}

// Through XRender: the loader picture at its own size, stretched by the server over the window
// as the core stretches it (bilinear between pixel centres, the edges clamped), the corners
// over it with their key colour see-through. The client sends a quarter of the window's pixels
// and writes none of the window's memory. False where the server cannot.
bool PutScaledByServer(Display* display, ::Window window, Visual* visual, const LoaderScene& scene, int width,
                       int height) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Pad repeat and filters came with XRender 0.10.
    if (!XRenderQueryExtension(display, &eventBase, &errorBase) || !XRenderQueryVersion(display, &major, &minor) ||
        (major == 0 && minor < 10)) {
        return false;
    }
    XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, visual);
    XRenderPictFormat* rgbFormat = XRenderFindStandardFormat(display, PictStandardRGB24);
    XRenderPictFormat* argbFormat = XRenderFindStandardFormat(display, PictStandardARGB32);
    const RgbPicture& background = scene.Background;
    if (!windowFormat || !rgbFormat || !argbFormat || background.Width <= 0 || background.Height <= 0) return false;
    XSync(display, False);
    attachFailed = false;
    quietHandler = XSetErrorHandler(&OnAttachError);
    const Picture target = XRenderCreatePicture(display, window, windowFormat, 0, nullptr);
    const Picture stretched = UploadPicture(display, window, rgbFormat, 24, background, [](const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    });
    // The window's pixel (x, y) samples the picture at ((x + 0.5) · scale − 0.5, …).
    XTransform transform{};
    transform.matrix[0][0] = XDoubleToFixed(static_cast<double>(background.Width) / width);
    transform.matrix[1][1] = XDoubleToFixed(static_cast<double>(background.Height) / height);
    transform.matrix[2][2] = XDoubleToFixed(1.0);
    XRenderSetPictureTransform(display, stretched, &transform);
    XRenderSetPictureFilter(display, stretched, FilterBilinear, nullptr, 0);
    XRenderPictureAttributes attributes{};
    attributes.repeat = RepeatPad;
    XRenderChangePicture(display, stretched, CPRepeat, &attributes);
    // Drawn in full before anything shows it: the window's pixels change in one step.
    XRenderComposite(display, PictOpSrc, stretched, None, target, 0, 0, 0, 0, 0, 0, static_cast<unsigned>(width),
                     static_cast<unsigned>(height));
    XRenderFreePicture(display, stretched);
    for (const LoaderCorner& corner : scene.Corners) {
        const RgbPicture& picture = corner.Picture;
        if (picture.Width <= 0 || picture.Height <= 0) continue;
        const Picture keyed = UploadPicture(display, window, argbFormat, 32, picture, [&picture](const std::uint8_t* p) {
            if (IsKeyColour(picture, p)) return std::uint32_t{0};
            return 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        });
        XRenderComposite(display, PictOpOver, keyed, None, target, 0, 0, 0, 0, corner.Left, corner.Top,
                         static_cast<unsigned>(picture.Width), static_cast<unsigned>(picture.Height));
        XRenderFreePicture(display, keyed);
    }
    XRenderFreePicture(display, target);
    XSync(display, False);  // the server has drawn it
    XSetErrorHandler(quietHandler);
    return !attachFailed;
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
    if (PutScaledByServer(display, window, visual, scene, width, height)) return LoaderImageWay::ScaledByServer;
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
