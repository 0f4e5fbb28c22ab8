// In-memory views of the settings dialog and the About box that remember what they were told.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/about_box.h"
#include "dialog/adjustment_dialog.h"
#include "platform/platform.h"

namespace drellion::test {

// What one About box view was told.
struct FakeAboutState {
    AboutBox* Presenter = nullptr;
    std::map<AboutControl, std::string> Captions;
    std::vector<AboutControl> CaptionOrder;
    bool Shown = false;
    bool Closed = false;
    bool Released = false;  // the presenter let go of the view
};

// An About view writing into a state the test keeps.
class FakeAboutView : public AboutView {
public:
    explicit FakeAboutView(std::shared_ptr<FakeAboutState> state) : state_(std::move(state)) {}
    ~FakeAboutView() override { state_->Released = true; }
    void Connect(AboutBox& presenter) override { state_->Presenter = &presenter; }
    void SetCaption(AboutControl control, const std::string& text) override {
        state_->Captions[control] = text;
        state_->CaptionOrder.push_back(control);
    }
    void ShowBox() override { state_->Shown = true; }
    void CloseBox() override {
        state_->Closed = true;
        state_->Presenter = nullptr;
    }

private:
    std::shared_ptr<FakeAboutState> state_;
};

// A dialog view holding the controls' values, captions and enabled states.
class FakeAdjustmentView : public AdjustmentView {
public:
    void Connect(AdjustmentDialog& presenter) override { Presenter = &presenter; }
    void SetCaption(AdjustmentControl control, const std::string& text) override {
        Captions[control] = text;
        CaptionOrder.push_back(control);
    }
    void SetValue(SettingId setting, int value) override { Values[setting] = value; }
    void SetMonitorChoice(MonitorMode mode) override { MonitorChoice = mode; }
    void SetIdleChoice(bool on, int minutes) override {
        IdleOn = on;
        IdleMinutes = minutes;
    }
    void SetEnabled(AdjustmentControl control, bool enabled) override { Enabled[control] = enabled; }
    void SetVisible(AdjustmentControl control, bool visible) override { Visible[control] = visible; }
    void ShowForm() override { Shown = true; }
    void ShowError(const std::string& message) override { Errors.push_back(message); }
    void OpenWebAddress(const std::string& address) override { OpenedAddresses.push_back(address); }
    std::unique_ptr<AboutView> CreateAboutView() override {
        Abouts.push_back(std::make_shared<FakeAboutState>());
        return std::make_unique<FakeAboutView>(Abouts.back());
    }
    void CloseForm() override { ++CloseCount; }

    // The caption shown on a control ("" when never set).
    std::string Caption(AdjustmentControl control) const {
        const auto found = Captions.find(control);
        return found == Captions.end() ? std::string() : found->second;
    }
    // True unless the control was disabled.
    bool IsEnabled(AdjustmentControl control) const {
        const auto found = Enabled.find(control);
        return found == Enabled.end() || found->second;
    }

    AdjustmentDialog* Presenter = nullptr;
    std::map<AdjustmentControl, std::string> Captions;
    std::vector<AdjustmentControl> CaptionOrder;
    std::map<SettingId, int> Values;
    std::optional<MonitorMode> MonitorChoice;  // what the choice shows, once set
    std::optional<bool> IdleOn;                // what the idle row shows, once set
    std::optional<int> IdleMinutes;
    std::map<AdjustmentControl, bool> Enabled;
    std::map<AdjustmentControl, bool> Visible;  // the controls shown or hidden, once set
    bool Shown = false;
    std::vector<std::string> Errors;
    std::vector<std::string> OpenedAddresses;
    std::vector<std::shared_ptr<FakeAboutState>> Abouts;
    int CloseCount = 0;
};

// An idle startup that remembers the minutes it was handed for the autostart entry and for the
// running session, fails when told to, and names the daemon it is told runs.
class FakeIdleStartup : public IdleStartup {
public:
    void Apply(int minutes) override {
        if (Fails) throw SaverError(MessageId::AutostartNotWritten, {"autostart/drellion.desktop"});
        Applied.push_back(minutes);
    }
    void RunNow(int minutes) override {
        if (RunFails) throw SaverError(MessageId::IdleNotStarted, {"no session"});
        Ran.push_back(minutes);
    }
    SessionSaverDaemon RunningDaemon() override { return Daemon; }

    std::vector<int> Applied;
    std::vector<int> Ran;
    bool Fails = false;
    bool RunFails = false;
    SessionSaverDaemon Daemon = SessionSaverDaemon::NoDaemon;
};

}  // namespace drellion::test
