// The About box's behaviour: its texts, and closing by its OK button or any key.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace drellion {

// The About box's first line: the saver's name and the program's version ("Drellion 3D
// Screensaver, version 1.2.0"; the version alone when the name is missing).
std::string AboutNameLine(const std::string& saverName);

// One About box, opened from the settings dialog and closed once.
class AboutBox {
public:
    // A box shown through `view`; `onClosing` runs as the box closes, before its window goes.
    AboutBox(std::unique_ptr<AboutView> view, std::filesystem::path textTxt, std::string saverName,
             std::function<void()> onClosing);

    // Creation: Label_Name takes the saver's name and version.
    void About_FormCreate();
    // Showing: the captions from text.txt, then the box appears.
    void About_FormShow();
    // A key pressed in the box or on its button: any key closes it.
    void About_FormKeyDown(int key);
    // The OK button closes the box.
    void Button_Bout_OKClick();
    // The window system asks the box to close.
    void About_FormClose();

    // Sets the captions of section "Bout_Form_Section_TITLES" in their order, each with an
    // empty default.
    void ApplyAboutCaptions();

    // True until the box has closed.
    bool IsOpen() const { return open_; }

private:
    // Runs the closing step once: tells the owner, then closes the window.
    void CloseBox();

    std::unique_ptr<AboutView> view_;
    std::filesystem::path textTxt_;
    std::string saverName_;
    std::function<void()> onClosing_;
    bool open_ = true;
};

}  // namespace drellion
