// The contract a window system implements for the full-screen show: a window with a GL
// context, the loading screen, input, buffer swaps, vertical sync and the gamma ramp.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "display/gamma_ramp.h"
#include "images/rgb_picture.h"
#include "platform/events.h"
#include "shell/loader_screen.h"

namespace drellion {

// The display the show covers.
struct DisplayMetrics {
    int Width = 0;
    int Height = 0;
    int ColorBits = 24;
};

// The gamma ramp of the display, one array per channel.
struct GammaRamps {
    GammaChannel Red, Green, Blue;
};

// Raised by a platform when the show cannot start: the message names what is missing.
class ShowStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One full-screen show's window-system side; the core calls it in the order of the show.
class ShowPlatform {
public:
    virtual ~ShowPlatform() = default;

    // The size and colour depth of the area the show covers.
    virtual DisplayMetrics MeasureDisplay() = 0;
    // Puts the loading screen up and hides the cursor where the show owns its window.
    // Throws ShowStartError.
    virtual void ShowLoadingScreen(const LoaderScene& scene) = 0;
    // Lets the window system breathe during long loading work (repaints, queued input).
    virtual void PumpMessages() = 0;
    // Makes the GL window and context current (the window stays hidden). Throws ShowStartError.
    virtual void CreateGLWindow(const std::string& title) = 0;
    // The address of a GL entry point beyond OpenGL 1.1 in the current context, or null.
    virtual void* GetGLProcAddress(const char* name) = 0;
    // Shows the GL window in front, taking input, and puts the loading screen away.
    virtual void ShowGLWindow() = 0;
    // Asks for swaps that wait for the display's refresh; false when that is not possible.
    virtual bool EnableVSync() = 0;
    // The display's refresh rate in Hz (60 when unknown).
    virtual int RefreshRateHz() = 0;
    // The next waiting input event, without waiting.
    virtual bool PollEvent(Event& event) = 0;
    // Shows the frame just drawn.
    virtual void SwapBuffers() = 0;
    // Waits at most `ms` for input (used to cap the frame rate when swaps do not wait).
    virtual void WaitForEvents(int ms) = 0;
    // The display's current gamma ramp, if it can be read.
    virtual std::optional<GammaRamps> ReadGamma() = 0;
    // Number of entries per channel the display's ramp has (0 when gamma is not supported).
    virtual int GammaSize() = 0;
    // Sets the display's gamma ramp; false when the display refuses it.
    virtual bool WriteGamma(const GammaRamps& ramps) = 0;
    // Releases the GL context and destroys the show's windows; the cursor comes back.
    virtual void ReleaseGL() = 0;
    // Tells the host window (the "u" mode) that the show has ended.
    virtual void NotifyHostShowEnded(std::int64_t hostWindow) = 0;
    // True once the process was asked to end (a signal); the show then ends normally.
    virtual bool StopRequested() = 0;
};

}  // namespace drellion
