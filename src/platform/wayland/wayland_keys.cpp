// The key through XKB.
#include "platform/wayland/wayland_keys.h"

#include <xkbcommon/xkbcommon.h>

#include "platform/wayland/wayland_input.h"

namespace drellion {

void TranslateXkbKey(xkb_state* state, std::uint32_t key, bool pressed, std::deque<Event>& out) {
    if (!state) {
        // No keymap (yet): the key still ends the show, as a key without a code of its own.
        TranslateWaylandKey(0, {}, pressed, -1, out);
        return;
    }
    const xkb_keycode_t code = key + 8;  // evdev codes to XKB's
    // The key's first level in its layout, as X11's XLookupKeysym(event, 0) gives it.
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state, code);
    const xkb_keysym_t* syms = nullptr;
    const int count =
        xkb_keymap_key_get_syms_by_level(keymap, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms);
    const xkb_keysym_t keysym = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
    const std::uint32_t character = xkb_state_key_get_utf32(state, code);
    KeyModifiers modifiers;
    modifiers.Alt = xkb_state_mod_name_is_active(state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    modifiers.Control = xkb_state_mod_name_is_active(state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    // X11's XLookupString gives one Latin-1 byte or nothing; the same here.
    TranslateWaylandKey(keysym, modifiers, pressed, character > 0 && character < 0x100 ? static_cast<int>(character) : -1,
                        out);
}

}  // namespace drellion
