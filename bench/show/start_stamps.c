// Preloaded into the show by the start benchmarks: notes the CLOCK_MONOTONIC time of the
// steps of its start in $DRELLION_STAMP_LOG, one line "<step> <seconds> <thread CPU seconds>"
// each (the CPU time the show's main thread has used since the process began, whichever
// thread makes the call: what the step takes on a machine with nothing else to do): "image" when the
// loading screen went to the display as an image (X11: the put returned, or the server was
// asked to stretch the picture over the window with XRender; Wayland: the first flush by the
// thread that made its shared memory, after it, which sends the commit), "context" when a GL context
// was first made current, "swap" for each of the first GL swaps.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static pthread_t mainThread;

// Runs on the main thread as the library is loaded: notes it.
__attribute__((constructor)) static void NoteMainThread(void) {
    mainThread = pthread_self();
}

// Appends one line for `step`.
static void Stamp(const char* step) {
    const char* log = getenv("DRELLION_STAMP_LOG");
    if (!log) return;
    struct timespec now, cpu = {0, 0};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clockid_t mainClock;
    if (pthread_getcpuclockid(mainThread, &mainClock) == 0) clock_gettime(mainClock, &cpu);
    FILE* file = fopen(log, "a");
    if (!file) return;
    fprintf(file, "%s %.6f %.6f\n", step, (double)now.tv_sec + (double)now.tv_nsec / 1e9,
            (double)cpu.tv_sec + (double)cpu.tv_nsec / 1e9);
    fclose(file);
}

// The real function `name` further down the library chain.
static void* Next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

// A put at least this wide and tall is the loading screen (Xlib puts small bitmaps too, the
// hidden cursor's among them).
enum { LoaderAtLeast = 64 };

static int contextNoted;
static int swapsNoted;
static int loaderMemoryMade;
static pthread_t loaderMemoryThread;

// Notes the first swaps only.
static void StampSwap(void) {
    if (swapsNoted++ < 4) Stamp("swap");
}

// Notes the first current context only.
static void StampContext(void) {
    if (!contextNoted) {
        contextNoted = 1;
        Stamp("context");
    }
}

int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx, int dy,
              unsigned width, unsigned height) {
    int (*real)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned) = Next("XPutImage");
    const int result = real(display, drawable, gc, image, sx, sy, dx, dy, width, height);
    if (width >= LoaderAtLeast && height >= LoaderAtLeast) Stamp("image");
    return result;
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx, int dy,
                 unsigned width, unsigned height, int sendEvent) {
    int (*real)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int) =
        Next("XShmPutImage");
    const int result = real(display, drawable, gc, image, sx, sy, dx, dy, width, height, sendEvent);
    if (width >= LoaderAtLeast && height >= LoaderAtLeast) Stamp("image");
    return result;
}

// XRender's composite that fills the window with the stretched picture (PictOpSrc, 1).
void XRenderComposite(void* display, int op, unsigned long source, unsigned long mask, unsigned long target, int sx,
                      int sy, int mx, int my, int dx, int dy, unsigned width, unsigned height) {
    void (*real)(void*, int, unsigned long, unsigned long, unsigned long, int, int, int, int, int, int, unsigned,
                 unsigned) = Next("XRenderComposite");
    real(display, op, source, mask, target, sx, sy, mx, my, dx, dy, width, height);
    if (op == 1 && width >= LoaderAtLeast && height >= LoaderAtLeast) Stamp("image");
}

int glXMakeCurrent(void* display, unsigned long drawable, void* context) {
    int (*real)(void*, unsigned long, void*) = Next("glXMakeCurrent");
    const int result = real(display, drawable, context);
    if (context) StampContext();
    return result;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    void (*real)(void*, unsigned long) = Next("glXSwapBuffers");
    real(display, drawable);
    StampSwap();
}

unsigned eglMakeCurrent(void* display, void* draw, void* read, void* context) {
    unsigned (*real)(void*, void*, void*, void*) = Next("eglMakeCurrent");
    const unsigned result = real(display, draw, read, context);
    if (context) StampContext();
    return result;
}

unsigned eglSwapBuffers(void* display, void* surface) {
    unsigned (*real)(void*, void*) = Next("eglSwapBuffers");
    const unsigned result = real(display, surface);
    StampSwap();
    return result;
}

int memfd_create(const char* name, unsigned flags) {
    int (*real)(const char*, unsigned) = Next("memfd_create");
    if (name && strcmp(name, "drellion-loader") == 0 && !loaderMemoryMade) {
        loaderMemoryMade = 1;
        loaderMemoryThread = pthread_self();
    }
    return real(name, flags);
}

int wl_display_flush(void* display) {
    int (*real)(void*) = Next("wl_display_flush");
    const int result = real(display);
    if (loaderMemoryMade == 1 && pthread_equal(pthread_self(), loaderMemoryThread)) {
        loaderMemoryMade = 2;
        Stamp("image");
    }
    return result;
}
