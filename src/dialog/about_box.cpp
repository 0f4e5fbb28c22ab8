// The About box: captions from text.txt and the ways it closes.
#include "dialog/about_box.h"

#include <utility>

#include "files/saver_version.h"
#include "settings/ini_file.h"

namespace drellion {

std::string AboutNameLine(const std::string& saverName) {
    const std::string version = std::string("version ") + SaverVersion();
    return saverName.empty() ? version : saverName + ", " + version;
}

AboutBox::AboutBox(std::unique_ptr<AboutView> view, std::filesystem::path textTxt, std::string saverName,
                   std::function<void()> onClosing)
    : view_(std::move(view)), textTxt_(std::move(textTxt)), saverName_(std::move(saverName)),
      onClosing_(std::move(onClosing)) {
    // Connecting in the body, after every member is initialised, means that even a view calling
    // back at once meets a box with its texts set and open_ true.
    view_->Connect(*this);
}

void AboutBox::About_FormCreate() {
    view_->SetCaption(AboutControl::Label_Name, AboutNameLine(saverName_));
}

void AboutBox::About_FormShow() {
    ApplyAboutCaptions();
    view_->ShowBox();
}

void AboutBox::About_FormKeyDown(int) {
    CloseBox();
}

void AboutBox::Button_Bout_OKClick() {
    CloseBox();
}

void AboutBox::About_FormClose() {
    CloseBox();
}

void AboutBox::ApplyAboutCaptions() {
    const IniFile text(textTxt_);
    for (const AboutControl control : AboutCaptionOrder()) {
        // The file is read afresh on each call, and a missing key sets an empty caption instead of
        // keeping the view's old one.
        view_->SetCaption(control, text.ReadString(AboutCaptionSection, CaptionKey(ControlName(control)), ""));
    }
}

void AboutBox::CloseBox() {
    if (!open_) return;
    // Cleared before the calls below, so a close request raised by either of them returns at the
    // check above and onClosing_ runs once.
    open_ = false;
    if (onClosing_) onClosing_();
    view_->CloseBox();
}

}  // namespace drellion
