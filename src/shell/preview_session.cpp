// The preview's paint tick, on the platform's clock.
#include "shell/preview_session.h"

#include "images/dib_decode.h"
#include "resources/find_resource.h"

namespace drellion {

int RunPreview(std::int64_t hostWindow, SaverPlatform& platform) {
    // 0 is also what ParseCommandLine leaves when no window number was given.
    if (hostWindow <= 0) {
        platform.ReportQuietly(MessageText(MessageId::PreviewWindowMissing));
        return 1;
    }
    RgbPicture picture;
    try {
        // The picture is decoded before the preview is opened, so a failure here leaves nothing to
        // close.
        picture = DecodeDib(FindResource("LOGO_Prev", "BITMAP"));
    } catch (const SaverError& error) {
        platform.ReportQuietly(MessageText(MessageId::PreviewPictureUnreadable, {error.what()}));
        return 1;
    }
    std::unique_ptr<PreviewPlatform> preview;
    try {
        preview = platform.OpenPreview(hostWindow, picture);
    } catch (const ShowStartError& error) {
        platform.ReportQuietly(error.what());
        return 1;
    }
    // A null preview is reported but still exits with 0, unlike the ShowStartError above, which
    // exits with 1.
    if (!preview) {
        platform.ReportQuietly(MessageText(MessageId::PreviewWindowInvalid, {std::to_string(hostWindow)}));
        return 0;
    }
    const Clock& clock = platform.TheClock();
    preview->Paint();
    std::int64_t next = clock.NowMs() + PreviewPeriodMs;
    for (;;) {
        const std::int64_t now = clock.NowMs();
        if (now >= next) {
            preview->Paint();
            // Stepping from the due time rather than from `now` keeps small delays from adding up.
            // With a period of 100, a paint due at 1000 but made at 1250 would next be due at
            // 1100, already past, so it moves to 1350.
            next += PreviewPeriodMs;
            if (next <= now) next = now + PreviewPeriodMs;  // after a stall, no burst of repaints
            continue;
        }
        // `now` is below `next` here, so the wait is always positive. An early wake only loops and
        // reads the clock again; false ends the preview normally.
        if (!preview->WaitForEvents(static_cast<int>(next - now))) return 0;
    }
}

}  // namespace drellion
