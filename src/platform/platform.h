// The contract between the core and a window system: everything a shell gives the core.
// The shells (platform/x11, platform/win32, and platform/null for tests) implement these
// classes; the core never sees a native type, only opaque integers for native handles.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/messages.h"
#include "files/run_folder.h"
#include "files/saver_paths.h"
#include "images/loader_scene.h"
#include "images/rgb_picture.h"
#include "music/music_player.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/gamma_ramps.h"
#include "platform/monitors.h"
#include "render/renderer.h"
#include "settings/dialog_controls.h"
#include "settings/monitor_mode.h"
#include "settings/settings_table.h"

namespace drellion {

class AboutBox;
class AdjustmentDialog;

// The display the show covers.
struct DisplayMetrics {
    int Width = 0;
    int Height = 0;
    int ColorBits = 24;
};

// Raised by a platform when the show cannot start, or cannot go on (its display connection
// was lost): the message names what is missing.
class ShowStartError : public SaverError {
public:
    using SaverError::SaverError;
};

// The gamma ramps of one display's outputs, and the record that every show on the display
// shares. The show and its watchdog (a process of its own) both work through it.
class DisplayGamma {
public:
    virtual ~DisplayGamma() = default;

    // Every output's own ramp (empty when gamma cannot be read).
    virtual OutputRamps ReadRamps() = 0;
    // Sets each listed output's ramp; outputs that are gone or whose ramp size changed are
    // skipped. False when no ramp was set.
    virtual bool WriteRamps(const OutputRamps& ramps) = 0;
    // Runs `edit` on the text of the display's shared record (empty when there is none) while
    // no other process can, and stores the text it returns (empty removes the record). False
    // when the record cannot be kept.
    virtual bool EditSharedRecord(const std::function<std::string(const std::string&)>& edit) = 0;
};

// The most a watchdog reads from its show: the ramps of a few dozen outputs of 4096 entries.
// Anything longer is a broken pipe.
inline constexpr std::size_t MaxWatchdogNoteBytes = 4u << 20;

// The show's end of the pipe to its gamma watchdog. Destroying it closes the pipe: after
// `Tell("done\n")` the watchdog just ends, otherwise it gives the ramps back.
class GammaWatchdog {
public:
    virtual ~GammaWatchdog() = default;
    // Sends `text` down the pipe.
    virtual void Tell(const std::string& text) = 0;
};

// One full-screen show's window-system side; the core calls it in the order of the show.
class ShowPlatform {
public:
    virtual ~ShowPlatform() = default;

    // The size and colour depth of the area the show covers.
    virtual DisplayMetrics MeasureDisplay() = 0;
    // The monitors under the show's window, in the window's coordinates; empty when the window
    // is one monitor's (a locker's window, a single screen).
    virtual std::vector<MonitorInfo> ListMonitors() = 0;
    // Puts the loading screen up and hides the cursor where the show owns its window.
    // Throws ShowStartError.
    virtual void ShowLoadingScreen(const LoaderScene& scene) = 0;
    // Lets the window system breathe during long loading work (repaints, queued input).
    virtual void PumpMessages() = 0;
    // Makes the GL window and context current (the window stays hidden). Throws ShowStartError.
    virtual void CreateGLWindow(const std::string& title) = 0;
    // The back end that draws into the show's GL context: from CreateGLWindow on (from
    // ShowLoadingScreen on where the loading screen is drawn with GL) until ReleaseGL.
    virtual Renderer& TheRenderer() = 0;
    // Shows the GL window in front, taking input, and puts the loading screen away; a shell may
    // keep the loading screen in front, taking input, until the first frame is swapped.
    virtual void ShowGLWindow() = 0;
    // Asks for swaps that wait for the display's refresh; false when that is not possible.
    virtual bool EnableVSync() = 0;
    // The display's refresh rate in Hz (60 when unknown).
    virtual int RefreshRateHz() = 0;
    // The next waiting input event, without waiting.
    virtual bool PollEvent(Event& event) = 0;
    // Shows the frame just drawn.
    virtual void SwapBuffers() = 0;
    // Waits at most `ms` for input (used to cap the frame rate when swaps do not wait, and to
    // sleep while the display does).
    virtual void WaitForEvents(int ms) = 0;
    // True while the display the show covers is asleep to save power (DPMS standby, suspend or
    // off on X11; the console display off on Windows, dimmed counts as awake): nobody can see
    // a frame, so the show draws none until it wakes. A display that cannot tell is awake. Asked
    // about once a second, so it may cost a round trip to the window system.
    virtual bool DisplayAsleep() = 0;
    // The gamma ramps of the display's outputs; null when the display has none.
    virtual DisplayGamma* Gamma() = 0;
    // Starts the process that gives the ramps back if this one dies before it could; null
    // when none can be started.
    virtual std::unique_ptr<GammaWatchdog> StartGammaWatchdog() = 0;
    // Releases the GL context and destroys the show's windows; the cursor comes back.
    virtual void ReleaseGL() = 0;
    // Tells the host window (the "u" mode) that the show has ended.
    virtual void NotifyHostShowEnded(std::int64_t hostWindow) = 0;
    // True once the process was asked to end (a signal) or the window another program gave
    // the show went away; the show then ends normally.
    virtual bool StopRequested() = 0;
    // What must be done at once, before the frame loop sees the stop, when the system may end
    // the process right away (Windows' session end): the core gives the display's ramp back.
    // Null clears it.
    virtual void SetUrgentEnd(std::function<void()> urgentEnd) = 0;
    // Whether AwaitEndRequest can tell, from a thread of its own, that the show has to end.
    virtual bool CanAwaitEndRequest() { return false; }
    // Called from a thread other than the show's while the show runs, whatever its own thread
    // is doing: waits at most `ms` for a reason to end the show and says whether one came (a
    // stop signal, the window another program gave the show gone). The user's keys, clicks and
    // moves seen meanwhile, where input ends the show, go to the back of `input` for the core
    // to judge, and end the wait early. Neither takes input away from the show's thread nor
    // changes what it sees.
    virtual bool AwaitEndRequest(int ms, std::deque<Event>& input) {
        (void)ms;
        (void)input;
        return false;
    }
};

// The preview's window inside a host window: the core decides when to paint.
class PreviewPlatform {
public:
    virtual ~PreviewPlatform() = default;

    // Paints the picture stretched over the host.
    virtual void Paint() = 0;
    // Handles the window system's events for at most `ms` (repainting on its own after an
    // exposure or a resize); false once the preview has to end: the host or the window is
    // gone, or the process was asked to stop.
    virtual bool WaitForEvents(int ms) = 0;
};

// The About box's window and controls.
class AboutView {
public:
    virtual ~AboutView() = default;

    // Routes the box's events (keys, the OK button, a close request) to `presenter`.
    virtual void Connect(AboutBox& presenter) = 0;
    // Sets the caption of the box (its title) or of one of its controls.
    virtual void SetCaption(AboutControl control, const std::string& text) = 0;
    // Shows the box, centred on the dialog, without blocking the dialog.
    virtual void ShowBox() = 0;
    // Closes the box for good; no event of it reaches the presenter afterwards.
    virtual void CloseBox() = 0;
};

// The settings dialog's window and controls.
class AdjustmentView {
public:
    virtual ~AdjustmentView() = default;

    // Routes the dialog's events to `presenter`.
    virtual void Connect(AdjustmentDialog& presenter) = 0;
    // Sets the caption of the dialog (its title) or the text of one of its controls.
    virtual void SetCaption(AdjustmentControl control, const std::string& text) = 0;
    // Shows a setting's value in its control (track-bar position, or 0 / 1 for a check box or
    // radio button) without reporting it back as a change.
    virtual void SetValue(SettingId setting, int value) = 0;
    // Shows the monitor choice in ComboBox_Monitors without reporting it back as a change.
    virtual void SetMonitorChoice(MonitorMode mode) = 0;
    // Shows the idle row (CheckBox_Idle ticked when `on`, SpinEdit_Idle at `minutes`) without
    // reporting it back as a change; a view without the row ignores it.
    virtual void SetIdleChoice(bool on, int minutes) = 0;
    // Enables or disables a control.
    virtual void SetEnabled(AdjustmentControl control, bool enabled) = 0;
    // Shows or hides a control (all are shown at first); a view without it ignores it.
    virtual void SetVisible(AdjustmentControl control, bool visible) = 0;
    // Shows the dialog in front with the focus on Button_OK.
    virtual void ShowForm() = 0;
    // Shows an error message over the dialog and waits until the user has read it.
    virtual void ShowError(const std::string& message) = 0;
    // Opens a checked http or https address in the desktop's browser; failures stay silent.
    virtual void OpenWebAddress(const std::string& address) = 0;
    // A new, not yet shown About box owned by the dialog.
    virtual std::unique_ptr<AboutView> CreateAboutView() = 0;
    // Closes the dialog window; this ends the dialog mode.
    virtual void CloseForm() = 0;
};

// Which screen-saver daemon runs in the session, starting Drellion itself after its own idle
// time: where one does, the dialog's idle row stays off.
enum class SessionSaverDaemon { NoDaemon, XScreenSaver, MateScreenSaver };

// How the session starts the idle process, for the dialog's idle row: Linux desks run the XDG
// autostart entries at log-in, and the dialog starts or stops the session's idle process at
// once. A shell without one (Windows, whose own screen-saver settings start the saver after
// their wait) shows no idle row.
class IdleStartup {
public:
    virtual ~IdleStartup() = default;
    // From the next log-in on, the idle process starts with the session and waits `minutes`;
    // 0: it no longer starts. Throws SaverError, whose text tells the user what failed.
    virtual void Apply(int minutes) = 0;
    // From now on, this session's idle process waits `minutes`: one is started unless one with
    // those minutes runs already (one waiting for other minutes is stopped first); 0: the
    // running one is stopped. Throws SaverError, whose text tells the user what failed.
    virtual void RunNow(int minutes) = 0;
    // The screen-saver daemon that runs in the session, if any.
    virtual SessionSaverDaemon RunningDaemon() = 0;
};

// One platform's entry points for the modes of the command line.
class SaverPlatform {
public:
    virtual ~SaverPlatform() = default;

    // The per-user data folder where the platform keeps it (not created here).
    virtual std::filesystem::path DataDir() = 0;
    // Where an older install kept the settings file, or an empty path.
    virtual std::filesystem::path LegacyDataDir() = 0;
    // The clock of the core: steady time, local time and random seeds.
    virtual const Clock& TheClock() = 0;
    // Runs the settings dialog until it closes; returns the exit code.
    virtual int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) = 0;
    // Opens the preview's window inside `hostWindow`, showing `picture`; null when
    // `hostWindow` is no window. Throws ShowStartError when the display cannot be reached.
    virtual std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) = 0;
    // Offers the password change of the system, if it has one; the exit code.
    virtual int ChangePassword(std::int64_t hostWindow) = 0;
    // The window-system side of a full-screen show whose monitors are used as `monitors` says
    // (a shell that gives black monitors windows of their own places them by it). Throws
    // ShowStartError.
    virtual std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) = 0;
    // The audio output of the show.
    virtual std::unique_ptr<MusicPlayer> OpenMusic() = 0;
    // Tells the user about a failure that ends start-up (a one-line message).
    virtual void ReportError(const std::string& message) = 0;
    // Tells about a failure where no window may pop up (the preview inside the display
    // settings): a line on the error output where there is one, else nothing.
    virtual void ReportQuietly(const std::string& message) = 0;
    // The gamma ramps of the display, through a connection of their own (the watchdog's);
    // null when the display cannot be reached.
    virtual std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string& display) = 0;
    // Everything the show writes down the watchdog's pipe (standard input), once the show
    // closed it or died; at most MaxWatchdogNoteBytes (the reading stops there, as if the pipe
    // had broken).
    virtual std::string ReadUntilShowEnds() = 0;
    // Claims the desk's music for this process: true for the first show on the display (of
    // this user) to ask, until its process ends; every other show plays none.
    virtual bool ClaimDeskMusic() = 0;
    // This process's id, as other runs of the saver see it.
    virtual std::int64_t ProcessId() = 0;
    // The machine and boot this process runs on, as its run folder's name carries them.
    virtual RunMachine ThisMachine() = 0;
    // Whether the process with id `pid` still runs (a process that cannot be asked counts as
    // running, so nothing of a live run is ever taken for a leftover; an id wider than the
    // system's never runs).
    virtual bool ProcessRunning(std::int64_t pid) = 0;
    // What tells the live process `pid` of this user's from every other that had or will have
    // that id: one word made of its start time and its program. Empty when no such process of
    // this user's runs (gone, another user's, not to be asked, an id out of range).
    virtual std::string ProcessStamp(std::int64_t pid) = 0;
};

}  // namespace drellion
