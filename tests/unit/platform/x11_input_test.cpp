// X keysyms become the virtual-key codes the exit rules expect; every key gets one.
#include "platform/x11/x11_input.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace drellion {
namespace {

TEST(X11Keymap, KeysymsMapToVirtualKeys) {
    struct Case {
        unsigned long Keysym;
        int Vk;
    };
    const Case cases[] = {
        {XK_a, 'A'},       {XK_Z, 'Z'},         {XK_0, '0'},       {XK_9, '9'},        {XK_space, 0x20},
        {XK_Return, 0x0D}, {XK_Escape, 0x1B},   {XK_BackSpace, 0x08}, {XK_F1, 0x70},   {XK_F4, 0x73},
        {XK_F10, 0x79},    {XK_Left, 0x25},     {XK_Down, 0x28},   {XK_Alt_L, 0x12},   {XK_Alt_R, 0x12},
        {XK_KP_5, 0x65},   {XK_Shift_L, 0x10},  {XK_Control_R, 0x11}, {XK_Delete, 0x2E}, {XK_comma, 0xBC},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.Keysym), c.Vk) << std::hex << c.Keysym;
    for (unsigned long unknown : {0x20ACul /* euro sign */, 0xFCul /* u diaeresis */, 0x1008FF11ul /* a media key */}) {
        EXPECT_NE(VirtualKeyFromKeysym(unknown), 0) << "any key ends the show";
    }
    EXPECT_TRUE(IsAltKeysym(XK_Meta_L));
    EXPECT_FALSE(IsAltKeysym(XK_Control_L));
}

}  // namespace
}  // namespace drellion
