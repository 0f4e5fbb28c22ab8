"""The Windows settings dialog under Wine on a virtual display: /c opens it with its title and
layout (its labels as wide as their texts), Escape closes it unsaved, OK writes the settings file, labels and group boxes drag it,
and the About box closes with a key and opens again."""
import os
import shutil
import subprocess
import time
import unittest

from wine_harness import SCR, SETTINGS_FILE, WineTestCase, picture_stats, wait_for

TITLE = "Drellion 3D Screensaver Configuration"
# Wine's own fonts (Debian package fonts-wine): Tahoma for the dialogs, Marlett for the close box.
WINE_FONTS = "/usr/share/wine/fonts"

# The dialog's client width and outer height at 96 dpi (Xvfb's resolution).
CLIENT_WIDTH = 536
OUTER_HEIGHT = 366
# Where Wine's caption and border put the client area inside the window at 96 dpi.
CLIENT_OFFSET = (3, 22)
# Points inside the dialog's client area, 96-dpi pixels, clear of every control's edge.
POINTS = {
    "ok": (384, 317),
    "about": (479, 277),
    "radio_24": (50, 206),
    "label_master": (30, 28),
    "group_misc": (150, 117),
    "check_music": (30, 84),
}
# The picture panel in the client area: left, top, width, height.
PICTURE = (265, 10, 262, 134)
# The Products line's label in the client area (left, top, height), the 256 pixels it had before
# labels took their texts' widths, and the left edge of the Visit button beside it.
PRODUCTS_LABEL = (16, 270, 13)
PRODUCTS_OLD_WIDTH = 256
VISIT_LEFT = 342


def ink_box(shot, left, top, width, height):
    """(left, right) columns of the dark pixels in a region of a screenshot, relative to it."""
    box = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-colorspace", "gray",
                          "-threshold", "50%", "-format", "%@", "info:"], check=True, capture_output=True,
                         text=True).stdout
    size, x = box.split("+")[0], int(box.split("+")[1])
    return x, x + int(size.split("x")[0]) - 1


class WineDialogTest(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Wine looks for fonts in the prefix: give it the ones the dialogs are drawn with.
        fonts = os.path.join(cls.prefix, "drive_c", "windows", "Fonts")
        for name in ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf", "ms_sans_serif.ttf"):
            if os.path.isfile(os.path.join(WINE_FONTS, name)) and os.path.isdir(fonts):
                shutil.copy(os.path.join(WINE_FONTS, name), fonts)

    def find_window(self, name, timeout):
        """The id of the first window whose name matches, or None."""
        def search():
            out = self.display.xdotool("search", "--name", name, check=False)
            return out.split()[0] if out else None
        return wait_for(search, timeout)

    def open_dialog(self):
        """Starts `drellion.scr /c`; returns (process, window id) once the dialog is mapped."""
        process = self.wine(SCR, "/c")
        window = self.find_window(f"^{TITLE}$", timeout=60)
        if not window:
            self.fail("no dialog window")
        self.assertTrue(wait_for(lambda: self.display.xdotool("getwindowname", window, check=False) == TITLE, 5))
        time.sleep(1.0)  # let it draw
        return process, window

    def finish(self, process, timeout=30):
        """Waits for the end of the saver, which must exit with 0."""
        self.assertEqual(process.wait(timeout=timeout), 0)

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.display.xdotool("getwindowgeometry", window)
        x, y = out.split("Position: ")[1].split(" ")[0].split(",")
        width, height = out.split("Geometry: ")[1].split()[0].split("x")
        return int(x), int(y), int(width), int(height)

    def press(self, window, point):
        """Moves the pointer to a client point of the dialog and presses the left button."""
        x, y = POINTS[point]
        self.display.xdotool("mousemove", "--window", window, str(x + CLIENT_OFFSET[0]), str(y + CLIENT_OFFSET[1]))
        time.sleep(0.2)
        self.display.xdotool("mousedown", "1")

    def click(self, window, point):
        self.press(window, point)
        time.sleep(0.1)
        self.display.xdotool("mouseup", "1")
        time.sleep(0.3)

    def key(self, window, name):
        self.display.xdotool("windowfocus", window)
        time.sleep(0.3)
        self.display.xdotool("key", name)

    def test_c_shows_the_dialog_and_escape_closes_it_unsaved(self):
        process, window = self.open_dialog()
        x, y, width, height = self.geometry(window)
        self.assertEqual(height, OUTER_HEIGHT)
        self.assertTrue(0 <= width - CLIENT_WIDTH <= 16, f"outer width {width}")
        self.assertLessEqual(abs(x + width // 2 - 640), 2, "centred across the screen")
        self.assertLessEqual(abs(y + height // 2 - 512), 2, "centred down the screen")
        shot = self.display.screenshot(os.path.join(self.shots, "win-dialog.png"), window)
        # The picture panel shows the stretched logo, the rest of the client area a flat face.
        left, top, w, h = PICTURE
        picture = os.path.join(self.shots, "win-dialog-picture.png")
        subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{left + CLIENT_OFFSET[0]}+{top + CLIENT_OFFSET[1]}",
                        "+repage", picture], check=True)
        self.assertGreater(picture_stats(picture)[1], 0.05)
        # Tahoma here is wider than the Products line's 256 pixels: the label takes the width its
        # text needs, so the line is drawn whole on one line and still stops short of Visit.
        left, top, height = PRODUCTS_LABEL
        first, last = ink_box(shot, left + CLIENT_OFFSET[0], top + CLIENT_OFFSET[1], VISIT_LEFT - left, height)
        self.assertLessEqual(first, 3, "the line starts at the label's left edge")
        self.assertGreater(last, PRODUCTS_OLD_WIDTH, "the Products line is not cut at its old width")
        self.assertLess(last, VISIT_LEFT - left)
        folders = self.run_folders()
        self.assertEqual(list(folders.values()), [["settings.txt", "text.txt"]], "in the dialog's own folder")
        self.assertEqual(self.data_files(), list(folders))

        self.key(window, "Escape")
        self.finish(process)
        self.assertEqual(self.data_files(), [], "Escape saves nothing and removes the text files")

    def test_ok_writes_the_changed_settings(self):
        process, window = self.open_dialog()
        self.click(window, "radio_24")
        self.click(window, "ok")
        self.finish(process)
        self.assertEqual(self.data_files(), [SETTINGS_FILE])
        with open(os.path.join(self.data_dir(), SETTINGS_FILE), encoding="ascii") as file:
            saved = file.read()
        for line in ("[Adjustment_Form_Section]", "TrackBar_Volume   .Position=55", "RadioButton_12    .Checked=0",
                     "RadioButton_24    .Checked=1", "CheckBox_Music    .Checked=1"):
            self.assertIn(line, saved)

    def test_labels_and_group_boxes_drag_the_dialog_but_a_check_box_does_not(self):
        process, window = self.open_dialog()
        for point, moves in (("label_master", True), ("group_misc", True), ("check_music", False)):
            with self.subTest(point=point):
                before = self.geometry(window)[:2]
                self.press(window, point)
                for _ in range(3):
                    self.display.xdotool("mousemove_relative", "--", "15", "10")
                    time.sleep(0.2)
                self.display.xdotool("mouseup", "1")
                time.sleep(0.5)
                after = self.geometry(window)[:2]
                if moves:
                    self.assertEqual((after[0] - before[0], after[1] - before[1]), (45, 30))
                else:
                    self.assertEqual(after, before)
        self.key(window, "Escape")
        self.finish(process)

    def test_about_box_closes_with_a_key_and_opens_again(self):
        process, window = self.open_dialog()
        dialog = self.geometry(window)
        for key in ("a", "Escape"):
            with self.subTest(key=key):
                self.click(window, "about")
                about = self.find_window("^About$", timeout=10)
                self.assertIsNotNone(about, "the About button opens the box")
                x, y, width, height = self.geometry(about)
                self.assertLessEqual(abs(x + width // 2 - (dialog[0] + dialog[2] // 2)), 2, "centred on the dialog")
                self.assertLessEqual(abs(y + height // 2 - (dialog[1] + dialog[3] // 2)), 2, "centred on the dialog")
                self.display.screenshot(os.path.join(self.shots, "win-about.png"), about)
                self.key(about, key)
                self.assertTrue(wait_for(lambda: not self.display.xdotool(
                    "search", "--onlyvisible", "--name", "^About$", check=False), 10), "a key closes the box")
                self.assertIsNone(process.poll(), "the dialog stays open")
        self.key(window, "Escape")
        self.finish(process)
        self.assertEqual(self.data_files(), [])


if __name__ == "__main__":
    unittest.main()
