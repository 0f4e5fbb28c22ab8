// The message table. Texts in the system's own words ("Unable to write to ...", "Failed to
// register the window class!") stay as they are; the saver's own read "cannot ...".
#include "files/messages.h"

#include <array>

namespace drellion {
namespace {

// One row: the id (to check the order) and its text.
struct MessageRow {
    // Only RowsInIdOrder reads this field, while compiling. MessageText goes straight to the row
    // by index and never compares it, so at run time nothing would show that a row stands in the
    // wrong place.
    MessageId Id;
    // A string literal, so it lasts for the whole program and views of it stay valid. A
    // placeholder may appear more than once in a text: JpegTooLarge uses {3} twice, and both
    // places get the same detail.
    const char* Text;
};

// A new message needs an enumerator in MessageId and a row here at the same position. The
// placeholder numbers are an agreement with the code that raises the message, since details are
// matched by position alone: SettingOutOfRange takes six, with the two limits as {4} and {5} and
// the value used instead as {6}. Renumbering a text therefore means reordering the details
// wherever that id is used. The row for Unexpected is nothing but {1}, so its one detail becomes
// the whole message.
constexpr MessageRow Messages[] = {
    {MessageId::NoHomeFolder, "cannot find a data folder: neither XDG_CONFIG_HOME nor HOME is set"},
    {MessageId::NoAppDataFolder, "cannot find the application-data folder (%APPDATA%)"},
    {MessageId::DataFolderNotMade, "cannot create the data folder {1}"},
    {MessageId::DataFolderNotMadeBecause, "cannot create the data folder {1}: {2}"},
    {MessageId::FileNotWritten, "cannot write {1}"},
    {MessageId::RunFolderNotMade, "cannot create the run's folder {1}: {2}"},
    {MessageId::RunFolderNotPrivate, "the run's folder {1} is not a private folder of this user"},
    {MessageId::SettingsNotWritten, "Unable to write to {1}"},
    {MessageId::SettingsTooLarge, "{1} is larger than {2} bytes: the saved settings are not read"},
    {MessageId::SettingNotANumber, "{1}: {2}={3} is not a number; using {4}"},
    {MessageId::SettingOutOfRange, "{1}: {2}={3} is outside {4} to {5}; using {6}"},
    {MessageId::SettingNotAFlag, "{1}: {2}={3} is neither 0 nor 1; using {4}"},
    {MessageId::SettingBothClockFormats, "{1}: {2}=1 and {3}=1 ask for both clock formats; using {3}=0"},
    {MessageId::SettingMonitorsInvalid, "{1}: Monitors={2} is neither primary nor all; using primary"},
    {MessageId::ResourceMissing, "resource \"{1}\" of type \"{2}\" is not in this program"},
    {MessageId::NotAnInteger, "'{1}' is not a valid integer value"},
    {MessageId::OptionOutOfRange, "{1} wants a number from {2} to {3}, not '{4}'"},
    {MessageId::OptionValueMissing, "{1} needs a value from {2} to {3}"},
    {MessageId::MonitorsValueInvalid, "--monitors wants primary or all, not '{1}'"},
    {MessageId::MonitorsValueMissing, "--monitors needs a value: primary or all"},
    {MessageId::NotAWindowInEnvironment, "XSCREENSAVER_WINDOW is no window id: '{1}'"},
    {MessageId::WindowIdMissing, "--window-id wants a window id"},
    {MessageId::WindowIdInvalid, "--window-id wants a window id, not '{1}'"},
    {MessageId::UnknownOption, "unknown option '{1}'"},
    {MessageId::OptionNeedsHackMode, "{1} goes with --root or --window-id"},
    {MessageId::OptionStandsAlone, "{1} takes no other arguments"},
    {MessageId::IdleMinutesMissing, "--idle needs a number of minutes"},
    {MessageId::X11OptionNotFirst, "--x11 goes first, before the mode"},
    {MessageId::UsageHint, "Try 'drellion --help' for more information."},
    {MessageId::JpegEmpty, "JPEG picture is empty"},
    {MessageId::JpegBroken, "JPEG picture cannot be decoded: {1}"},
    {MessageId::JpegTooLarge, "JPEG picture of {1} x {2} is larger than {3} x {3}"},
    {MessageId::TgaTruncated, "TGA picture is truncated: {1} bytes needed, {2} left"},
    {MessageId::TgaPixelsTruncated, "TGA picture is truncated: its pixels need more bytes than are left"},
    {MessageId::TgaBadDepth, "TGA picture has an impossible pixel depth of {1}"},
    {MessageId::TgaTooLarge, "TGA picture is impossibly large"},
    {MessageId::TgaNoColour, "TGA picture has no colour channels to show"},
    {MessageId::DibTooShort, "bitmap too short for its header"},
    {MessageId::DibBadHeaderSize, "bitmap header size is invalid"},
    {MessageId::DibBadSize, "bitmap size {1} x {2} is invalid"},
    {MessageId::DibBadPlanes, "bitmap has {1} planes"},
    {MessageId::DibBadDepth, "bitmap has {1} bits per pixel; only 24 and 32 are read"},
    {MessageId::DibCompressed, "bitmap is compressed or uses bit fields"},
    {MessageId::DibTruncated, "bitmap is truncated: {1} bytes for {2} x {3} pixels"},
    {MessageId::PictureUnreadable, "picture {1}: {2}"},
    {MessageId::NoDisplayVariable, "cannot open the X display (DISPLAY is not set)"},
    {MessageId::NoDisplay, "cannot open the X display \"{1}\""},
    {MessageId::NoGlx, "the X display has no GLX extension"},
    {MessageId::NoSuchWindow, "window {1} does not exist"},
    {MessageId::NoGlxVisual, "the X display offers no double-buffered RGBA GLX visual with a depth buffer"},
    {MessageId::WindowHasNoGlVisual, "window {1} has no visual that OpenGL can draw into"},
    {MessageId::GlxConfigHasNoVisual, "the chosen GLX configuration has no X visual"},
    {MessageId::NoGlContext, "cannot create an OpenGL context on the X display"},
    {MessageId::GlContextNotCurrent, "cannot make the OpenGL context current"},
    {MessageId::NoScreenDeviceContext, "cannot reach the display (no device context for the screen)"},
    {MessageId::DisplayHasNoSize, "the display reports no size"},
    {MessageId::LoaderClassNotRegistered, "cannot register the window class of the loading screen"},
    {MessageId::LoaderWindowNotMade, "cannot create the loading screen (error {1})"},
    {MessageId::GlWindowClassNotRegistered, "Failed to register the window class!"},
    {MessageId::GlWindowNotMade, "cannot create the GL window (error {1})"},
    {MessageId::GlSetupFailed, "cannot start OpenGL: {1} (error {2})"},
    {MessageId::GlWindowHasNoDeviceContext, "the GL window has no device context"},
    {MessageId::NoPixelFormat, "no pixel format fits a double-buffered RGBA window"},
    {MessageId::PixelFormatNotDescribed, "the chosen pixel format cannot be described"},
    {MessageId::PixelFormatNotSet, "the pixel format cannot be set"},
    {MessageId::NoRenderingContext, "no rendering context can be created"},
    {MessageId::RenderingContextNotCurrent, "the rendering context cannot be made current"},
    {MessageId::DisplayLost, "the connection to X display {1} was lost"},
    {MessageId::NoWaylandCompositor, "cannot connect to the Wayland compositor \"{1}\""},
    {MessageId::WaylandLacks, "the Wayland compositor offers no {1}"},
    {MessageId::WaylandNoOutput, "the Wayland compositor has no output to show on"},
    {MessageId::EglNotStarted, "cannot start EGL on the Wayland display"},
    {MessageId::EglNoConfig, "EGL offers no double-buffered RGB configuration for OpenGL with a depth buffer"},
    {MessageId::EglNoContext, "cannot create an OpenGL context through EGL"},
    {MessageId::EglNoSurface, "cannot create the EGL surface of the show's window"},
    {MessageId::WaylandLost, "the connection to the Wayland compositor \"{1}\" was lost"},
    {MessageId::WaylandNoGamma, "the compositor grants no gamma control (wlr-gamma-control-unstable-v1) on any output: the gamma setting is ignored"},
    {MessageId::IdleNeedsProtocol, "--idle needs a Wayland compositor that offers ext-idle-notify-v1 or org_kde_kwin_idle"},
    {MessageId::IdleBadMinutes, "--idle needs a number of minutes above 0 and at most 1440 (such as 5 or 0.5), not \"{1}\""},
    {MessageId::NoWebGl2, "this browser gives the page no WebGL 2 context, which the show needs"},
    {MessageId::WebGammaIgnored, "the gamma setting ({1}) changes the display on the desktop only: a browser cannot"},
    {MessageId::IdleNeedsXSync, "--idle needs an X server with the SYNC extension's IDLETIME counter"},
    {MessageId::XServerLost, "the connection to the X server \"{1}\" was lost"},
    {MessageId::IdleAlreadyRunning, "--idle already runs for this display: this one ends"},
    {MessageId::IdleNoShowProcess, "cannot start the show's process: {1}"},
    {MessageId::AutostartNotWritten, "Unable to write to {1}: the screen saver will not start by itself"},
    {MessageId::AutostartNotRemoved, "Unable to remove {1}: the screen saver still starts by itself"},
    {MessageId::IdleNotStarted, "Unable to start waiting for inactivity in this session: {1}"},
    {MessageId::IdleNotStopped, "Unable to stop the waiting process of this session: the screen saver may still start by itself until you log out"},
    {MessageId::PreviewWindowMissing, "no preview window given"},
    {MessageId::PreviewWindowInvalid, "{1} is not a window to preview in"},
    {MessageId::PreviewNeedsDisplay, "the preview needs an X display (is DISPLAY set?)"},
    {MessageId::PreviewPictureUnreadable, "preview picture: {1}"},
    {MessageId::PreviewBitmapNotMade, "cannot make the preview picture into a bitmap"},
    {MessageId::DialogNeedsDisplay, "the settings dialog needs an X display (is DISPLAY set?)"},
    {MessageId::DialogProgramMissing, "cannot open the settings dialog: no drellion-settings could be started in {1} or in {2}"},
    {MessageId::MusicModuleMissing, "the show runs without music: {1}"},
    {MessageId::DialogClassNotRegistered, "cannot register the settings dialog's window class"},
    {MessageId::DialogWindowNotMade, "cannot create the settings dialog's window"},
    {MessageId::DialogControlNotMade, "cannot create a control of the settings dialog"},
    {MessageId::AboutClassNotRegistered, "cannot register the About box's window class"},
    {MessageId::AboutWindowNotMade, "cannot create the About box's window"},
    {MessageId::PictureClassNotRegistered, "cannot register the picture panel's window class"},
    {MessageId::Unexpected, "{1}"},
};

// The rows stand in the order of the ids, so an id indexes its row.
constexpr bool RowsInIdOrder() {
    // Walks the rows by position, because the position is what MessageText later uses in place of
    // a search.
    for (std::size_t i = 0; i < std::size(Messages); ++i) {
        // The enumerators carry no explicit values, so they count up from 0 and can be compared
        // with the row number. If the first two rows were swapped, row 0 would hold id 1 and the
        // check would fail at once. A row left out in the middle or entered twice shifts the ones
        // after it and is caught the same way.
        if (static_cast<std::size_t>(Messages[i].Id) != i) return false;
    }
    // The loop cannot notice rows missing from the end, as those that remain still match their
    // positions; the count settles that. It takes Unexpected as the highest id, so Unexpected has
    // to stay the last enumerator: an id added after it without a row would still pass here.
    return std::size(Messages) == static_cast<std::size_t>(MessageId::Unexpected) + 1;
}
// Turns a misplaced or missing row into a build error. MessageText indexes the table without a
// bounds check and relies on this.
static_assert(RowsInIdOrder(), "every message id has exactly one row, in the order of the ids");

}  // namespace

// Builds the text in one pass from left to right, copying characters and putting details in where
// placeholders stand. Inserted details are not scanned again, so a file name that itself contains
// "{2}" comes out unchanged. DibBadSize with the details "0" and "5" gives "bitmap size 0 x 5 is
// invalid". Numbers have to be turned into text by the caller, and the details need to live only
// until the call returns, because the result owns its characters.
std::string MessageText(MessageId id, std::initializer_list<std::string_view> details) {
    // The id is the row number, so it must be one of the enumerators; a number cast to MessageId
    // from outside their range would index past the table.
    const std::string_view text = Messages[static_cast<std::size_t>(id)].Text;
    std::string out;
    // Counts by index because a placeholder is recognised by looking two characters ahead and is
    // then skipped as a whole. The length test comes before those look-aheads, so a '{' among the
    // last two characters is copied without reading past the end.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // {n} with one digit n takes the n-th detail; anything else stays as written.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
            // Placeholders count from 1 and details from 0, so {3} gives n = 2. The test above has
            // let through only '1' to '9', which keeps n between 0 and 8 and the subtraction from
            // going negative before the cast.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            // A placeholder without a detail disappears: JpegBroken with no details ends after
            // "decoded: ". Details that no placeholder names are ignored. An initializer_list has
            // no subscript operator, hence the indexing from begin().
            if (n < details.size()) out += details.begin()[n];
            // Steps over the digit and the '}', and the loop's own increment then leaves the
            // placeholder: one starting at 10 sets i to 12, and reading goes on at 13. Without
            // this step "1}" would be printed after the detail.
            i += 2;
        } else {
            // Also takes braces that form no placeholder. "{0}" and "{10}" are copied character by
            // character, the first for its digit, the second because a '0' stands where the '}'
            // should be.
            out += text[i];
        }
    }
    return out;
}

// The details are filled in before the base class is built, so what() gives the finished sentence
// and the exception does not depend on the callers' views once thrown. The id is kept beside it so
// that a handler can tell failures apart through Id() without comparing texts.
SaverError::SaverError(MessageId id, std::initializer_list<std::string_view> details)
    : std::runtime_error(MessageText(id, details)), id_(id) {}

}  // namespace drellion
