// Every text the saver shows or prints about a failure, in one table keyed by an id, so that
// both shells use the same words. Texts take their details as {1}, {2}, ...
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drellion {

// One message of the table.
enum class MessageId {
    // The data folder and its files.
    NoHomeFolder,
    NoAppDataFolder,
    DataFolderNotMade,
    DataFolderNotMadeBecause,
    FileNotWritten,
    RunFolderNotMade,
    RunFolderNotPrivate,
    SettingsNotWritten,
    SettingsTooLarge,
    SettingNotANumber,
    SettingOutOfRange,
    SettingNotAFlag,
    SettingBothClockFormats,
    SettingMonitorsInvalid,
    ResourceMissing,
    // The command lines.
    NotAnInteger,
    OptionOutOfRange,
    OptionValueMissing,
    MonitorsValueInvalid,
    MonitorsValueMissing,
    NotAWindowInEnvironment,
    WindowIdMissing,
    WindowIdInvalid,
    UnknownOption,
    OptionNeedsHackMode,
    OptionStandsAlone,
    IdleMinutesMissing,
    X11OptionNotFirst,
    UsageHint,
    // Pictures.
    JpegEmpty,
    JpegBroken,
    JpegTooLarge,
    TgaTruncated,
    TgaPixelsTruncated,
    TgaBadDepth,
    TgaTooLarge,
    TgaNoColour,
    DibTooShort,
    DibBadHeaderSize,
    DibBadSize,
    DibBadPlanes,
    DibBadDepth,
    DibCompressed,
    DibTruncated,
    PictureUnreadable,
    // The show's window and GL context.
    NoDisplayVariable,
    NoDisplay,
    NoGlx,
    NoSuchWindow,
    NoGlxVisual,
    WindowHasNoGlVisual,
    GlxConfigHasNoVisual,
    NoGlContext,
    GlContextNotCurrent,
    NoScreenDeviceContext,
    DisplayHasNoSize,
    LoaderClassNotRegistered,
    LoaderWindowNotMade,
    GlWindowClassNotRegistered,
    GlWindowNotMade,
    GlSetupFailed,
    GlWindowHasNoDeviceContext,
    NoPixelFormat,
    PixelFormatNotDescribed,
    PixelFormatNotSet,
    NoRenderingContext,
    RenderingContextNotCurrent,
    DisplayLost,
    // The show on a Wayland compositor, its gamma and its idle mode.
    NoWaylandCompositor,
    WaylandLacks,
    WaylandNoOutput,
    EglNotStarted,
    EglNoConfig,
    EglNoContext,
    EglNoSurface,
    WaylandLost,
    WaylandNoGamma,
    IdleNeedsProtocol,
    IdleBadMinutes,
    // The show in a web page.
    NoWebGl2,
    WebGammaIgnored,
    // The idle mode on X11, and one idle process per session.
    IdleNeedsXSync,
    XServerLost,
    IdleAlreadyRunning,
    IdleNoShowProcess,
    AutostartNotWritten,
    AutostartNotRemoved,
    IdleNotStarted,
    IdleNotStopped,
    // The preview and the dialogs.
    PreviewWindowMissing,
    PreviewWindowInvalid,
    PreviewNeedsDisplay,
    PreviewPictureUnreadable,
    PreviewBitmapNotMade,
    DialogNeedsDisplay,
    DialogProgramMissing,
    MusicModuleMissing,
    DialogClassNotRegistered,
    DialogWindowNotMade,
    DialogControlNotMade,
    AboutClassNotRegistered,
    AboutWindowNotMade,
    PictureClassNotRegistered,
    // A failure nobody expected.
    Unexpected,
};

// The caption of the platform's error box.
inline constexpr const char* ErrorCaption = "Error";

// The text of message `id` with its details in place of {1}, {2}, ...
std::string MessageText(MessageId id, std::initializer_list<std::string_view> details = {});

// A failure with a message of the table.
class SaverError : public std::runtime_error {
public:
    SaverError(MessageId id, std::initializer_list<std::string_view> details = {});
    // Which message it is.
    MessageId Id() const { return id_; }

private:
    MessageId id_;
};

}  // namespace drellion
