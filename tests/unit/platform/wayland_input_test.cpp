// Wayland input becomes the same core events as the same input on X11: keys read through a
// real XKB keymap (US layout) with modifiers held, buttons by their evdev codes, scrolling and
// motion. No compositor is needed.
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_keys.h"

#include "display/show_input.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace drellion {
namespace {

// A US keyboard's XKB state, as a compositor's keymap gives it.
class UsKeyboard {
public:
    UsKeyboard() {
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        // The fields go in the order rules, model, layout, variant, options. The key cases below
        // rely on the US layout.
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        // Compiling reads the XKB data installed on the machine, so it can fail and return null.
        // state_ then stays null as well, which is why the tests assert on State() before they
        // translate a key.
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap_) state_ = xkb_state_new(keymap_);
    }
    // Lets go in the reverse order of creation, skipping a state or keymap the constructor could
    // not make.
    ~UsKeyboard() {
        if (state_) xkb_state_unref(state_);
        if (keymap_) xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    // The class holds one reference to each XKB object; a copy would release the same three a
    // second time.
    UsKeyboard(const UsKeyboard&) = delete;
    UsKeyboard& operator=(const UsKeyboard&) = delete;

    // Still owned by the keyboard: the pointer is good while this object lives, and null when no
    // keymap could be compiled.
    xkb_state* State() const { return state_; }
    // Holds (or lets go of) a modifier key as the compositor's modifiers event would report it.
    void Hold(std::uint32_t key, bool down) { xkb_state_update_key(state_, key + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP); }

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

// True when the events end the show: Alt+F4's immediate leave, a quit, or one posted by the rules.
bool EndsTheShow(const std::deque<Event>& events) {
    // A new ShowInput for each call keeps one case's keys from counting towards the next.
    ShowInput input(false);
    for (const Event& event : events) {
        if (input.Handle(event) == EventOutcome::LeaveNow || input.QuitRequested) return true;
        Event posted;
        // Handling an event may queue others instead of ending the show at once. They are drained
        // before the next event, so a key whose quit is only posted still counts.
        while (input.TakePosted(posted)) {
            input.Handle(posted);
            if (input.QuitRequested) return true;
        }
    }
    return false;
}

// The modifier keys and the key of one case, as evdev codes.
struct KeyCase {
    const char* What;
    // Pressed before Key is translated and let go afterwards; empty for a key on its own.
    std::vector<std::uint32_t> Held;
    std::uint32_t Key;
    // FirstKind and FirstCode describe just the first event made. Whatever follows it is judged
    // through Ends alone.
    EventKind FirstKind;
    int FirstCode;
    bool Ends;
};

TEST(WaylandKeys, KeysThroughXkbMakeTheEventsAndOutcomesOfX11) {
    UsKeyboard keyboard;
    ASSERT_NE(keyboard.State(), nullptr) << "the US keymap of xkb-data";
    // The codes are virtual keys, so Shift+a still gives 'A'. Alt alone turns a key into a
    // SysKeyDown, while Ctrl+Alt+t stays a KeyDown. Alt+s and Alt+Shift+s begin alike and differ
    // only in whether the show ends.
    const KeyCase cases[] = {
        {"a", {}, KEY_A, EventKind::KeyDown, 'A', true},
        {"Shift+a is still the key A", {KEY_LEFTSHIFT}, KEY_A, EventKind::KeyDown, 'A', true},
        {"Ctrl+a", {KEY_LEFTCTRL}, KEY_A, EventKind::KeyDown, 'A', true},
        {"Ctrl+Alt+t", {KEY_LEFTCTRL, KEY_LEFTALT}, KEY_T, EventKind::KeyDown, 'T', true},
        {"Ctrl+Alt+Delete", {KEY_LEFTCTRL, KEY_LEFTALT}, KEY_DELETE, EventKind::KeyDown, 0x2E, true},
        {"Alt+F4", {KEY_LEFTALT}, KEY_F4, EventKind::SysKeyDown, 0x73, true},
        {"Alt+s", {KEY_LEFTALT}, KEY_S, EventKind::SysKeyDown, 'S', true},
        {"Alt+Shift+s", {KEY_LEFTALT, KEY_LEFTSHIFT}, KEY_S, EventKind::SysKeyDown, 'S', false},
        {"Alt alone", {}, KEY_LEFTALT, EventKind::SysKeyDown, 0x12, false},
        {"right Alt alone", {}, KEY_RIGHTALT, EventKind::SysKeyDown, 0x12, false},
        {"F10", {}, KEY_F10, EventKind::SysKeyDown, 0x79, false},
        {"F4", {}, KEY_F4, EventKind::KeyDown, 0x73, true},
        {"Space is a key held, ended after the frame", {}, KEY_SPACE, EventKind::KeyDown, 0x20, false},
        {"Escape", {}, KEY_ESC, EventKind::KeyDown, 0x1B, true},
        // The first level of keypad 5 is KP_Begin, as XLookupKeysym(event, 0) reads it on X11.
        {"keypad 5", {}, KEY_KP5, EventKind::KeyDown, 0xFF, true},
        {"a media key", {}, KEY_VOLUMEUP, EventKind::KeyDown, 0xFF, true},
    };
    for (const KeyCase& c : cases) {
        // Hold adds 8 to turn an evdev code into an XKB keycode: KEY_LEFTALT, 56, becomes 64. The
        // key under test is never fed to the state, so "Alt alone" is translated with no modifier
        // active.
        for (std::uint32_t key : c.Held) keyboard.Hold(key, true);
        std::deque<Event> events;
        TranslateXkbKey(keyboard.State(), c.Key, true, events);
        // The cases share one keyboard, so a modifier left down would change the outcome of those
        // after it.
        for (std::uint32_t key : c.Held) keyboard.Hold(key, false);
        // Stops here on an empty queue, because front() needs at least one event.
        ASSERT_FALSE(events.empty()) << c.What;
        EXPECT_EQ(events.front().Kind, c.FirstKind) << c.What;
        EXPECT_EQ(events.front().Code, c.FirstCode) << c.What;
        EXPECT_EQ(EndsTheShow(events), c.Ends) << c.What;
    }
}

TEST(WaylandKeys, ReleasesAreKeyUpsUnlessAltIsHeldAndAKeyWithoutKeymapStillEndsTheShow) {
    UsKeyboard keyboard;
    ASSERT_NE(keyboard.State(), nullptr);
    std::deque<Event> events;
    TranslateXkbKey(keyboard.State(), KEY_SPACE, false, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().Kind, EventKind::KeyUp);
    EXPECT_EQ(events.front().Code, 0x20);

    events.clear();
    // Alt stays down for the rest of the test; the last step passes no state, so it is not
    // affected.
    keyboard.Hold(KEY_LEFTALT, true);
    TranslateXkbKey(keyboard.State(), KEY_S, false, events);
    EXPECT_TRUE(events.empty()) << "a release with Alt held is the system's";

    events.clear();
    // Without a state there is no keysym to look up. The test fixes only that the show ends, not
    // which events bring that about.
    TranslateXkbKey(nullptr, KEY_A, true, events);
    EXPECT_TRUE(EndsTheShow(events)) << "a key before the keymap came";
}

TEST(WaylandPointer, ButtonsWheelAndMotionAsOnX11) {
    struct Case {
        const char* What;
        // Lambdas that capture nothing convert to this plain function pointer, so button, axis and
        // motion calls fit in one table.
        void (*Translate)(std::deque<Event>&);
        std::vector<EventKind> Expected;
    };
    // The first argument of the axis calls is 0 for vertical and 1 for horizontal scrolling. An
    // empty list means the input must make no event at all.
    const Case cases[] = {
        {"left pressed", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_LEFT, true, out); }, {EventKind::ButtonDown}},
        {"right pressed", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_RIGHT, true, out); }, {EventKind::ButtonDown}},
        {"middle pressed", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_MIDDLE, true, out); }, {EventKind::ButtonDown}},
        {"left let go", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_LEFT, false, out); }, {}},
        {"back", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_SIDE, true, out); }, {}},
        {"forward", [](std::deque<Event>& out) { TranslateWaylandButton(BTN_EXTRA, true, out); }, {}},
        {"wheel down", [](std::deque<Event>& out) { TranslateWaylandAxis(0, 10.0, out); }, {EventKind::Wheel}},
        {"wheel up", [](std::deque<Event>& out) { TranslateWaylandAxis(0, -10.0, out); }, {EventKind::Wheel}},
        {"end of a touchpad scroll", [](std::deque<Event>& out) { TranslateWaylandAxis(0, 0.0, out); }, {}},
        {"horizontal scroll", [](std::deque<Event>& out) { TranslateWaylandAxis(1, 10.0, out); }, {}},
        {"a move", [](std::deque<Event>& out) { TranslateWaylandMotion(out); }, {EventKind::MouseMove}},
    };
    for (const Case& c : cases) {
        std::deque<Event> events;
        c.Translate(events);
        std::vector<EventKind> kinds;
        // Only the kinds are compared, so wheel up and wheel down look the same here.
        for (const Event& event : events) kinds.push_back(event.Kind);
        EXPECT_EQ(kinds, c.Expected) << c.What;
    }
}

TEST(WaylandPointer, FortyMovesEndTheShowWhenTheSettingSaysSo) {
    std::deque<Event> events;
    for (int i = 0; i < MouseMovesToExit; ++i) TranslateWaylandMotion(events);
    ShowInput input(true);
    for (const Event& event : events) input.Handle(event);
    Event posted;
    EXPECT_TRUE(input.TakePosted(posted)) << "the 40th move posts the quit";
    // One move fewer must post nothing, which fixes the limit exactly. It needs a second
    // ShowInput, since the first has already counted the full number.
    events.pop_back();
    ShowInput fewer(true);
    for (const Event& event : events) fewer.Handle(event);
    EXPECT_FALSE(fewer.TakePosted(posted));
}

}  // namespace
}  // namespace drellion
