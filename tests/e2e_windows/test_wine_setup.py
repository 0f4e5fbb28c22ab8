"""drellion-setup.exe under Wine: the silent install for the current user (its files, the
Start-menu shortcut, the uninstall entry as Add/Remove Programs lists it, the saver chosen and
the one before it noted), the installed .scr's show ending on a key, the shortcut's program
opening the settings dialog, and the silent uninstall leaving no file and giving the saver
chosen before back."""
import filecmp
import os
import re
import subprocess
import time
import unittest

from wine_harness import SCR, WINE, WineTestCase, moving_picture, wait_for

SETUP = os.environ.get("DRELLION_SETUP", os.path.join(os.path.dirname(SCR), "drellion-setup.exe"))
# The .scr the setup carries: the built one without its debugging information.
SETUP_SCR = os.environ.get("DRELLION_SETUP_SCR", os.path.join(os.path.dirname(SCR), "packaging", "windows", "staged",
                                                             "drellion.scr"))
VERSION = os.environ.get("DRELLION_VERSION", "")
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drellion"
OWN_KEY = r"HKCU\Software\Drellion"
DIALOG_TITLE = "Drellion 3D Screensaver Configuration"
SHORTCUT = "Drellion 3D Screensaver.lnk"
INSTALLED = ["LICENSE.txt", "drellion-settings.exe", "drellion.scr", "licences", "uninstall.exe"]
# Each library built into the .scr has its licence texts in a folder of its own.
LICENCE_FOLDERS = ["libjpeg-turbo", "libogg", "libopenmpt", "libsdl2", "libvorbis", "mingw-w64-runtime"]


class WineSetupTest(WineTestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(SETUP):
            raise unittest.SkipTest(f"{SETUP} is not built")
        super().setUpClass()

    def user_folder(self):
        """The prefix's user profile folder on the Linux side."""
        return os.path.dirname(os.path.dirname(os.path.dirname(self.data_dir())))  # ...\AppData\Roaming\Drellion

    def windows_path(self, *parts):
        """The Windows path of a file under the user's profile."""
        return "C:\\users\\" + os.path.basename(self.user_folder()) + "\\" + "\\".join(parts)

    def install_folder(self):
        return os.path.join(self.user_folder(), "AppData", "Local", "Programs", "Drellion")

    def shortcut(self):
        return os.path.join(self.user_folder(), "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                            SHORTCUT)

    def reg(self, *args, check=True):
        result = subprocess.run([WINE, "reg", *args], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=120)
        if check and result.returncode != 0:
            self.fail(f"wine reg {' '.join(args)}: {result.stdout}{result.stderr}")
        return result

    def values(self, key):
        """{name: data} of a registry key's values, or None when the key is missing."""
        result = self.reg("query", key, check=False)
        if result.returncode != 0:
            return None
        found = {}
        for line in result.stdout.splitlines():
            match = re.match(r"^ {4}(.*?) {4}(REG_\w+) {4}(.*)$", line)
            if match:
                name, kind, data = match.groups()
                found[name] = int(data, 16) if kind == "REG_DWORD" else data
        return found

    def set_desktop(self, saver, active):
        """Puts the desktop's saver values as a user had them (None: the value is missing)."""
        for name, data in (("SCRNSAVE.EXE", saver), ("ScreenSaveActive", active)):
            if data is None:
                self.reg("delete", DESKTOP_KEY, "/v", name, "/f", check=False)
            else:
                self.reg("add", DESKTOP_KEY, "/v", name, "/d", data, "/f")

    def listed_programs(self):
        """The installed programs' list of Wine's Add/Remove Programs ("key|||DisplayName" lines)."""
        result = subprocess.run([WINE, "uninstaller", "--list"], env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=120)
        return result.stdout.splitlines()

    def run_setup(self):
        setup = self.wine(SETUP, "/S")
        self.assertEqual(setup.wait(timeout=180), 0)

    def uninstall(self):
        """Runs the uninstall entry's QuietUninstallString, as Windows would, and waits for its end."""
        command = self.values(UNINSTALL_KEY)["QuietUninstallString"]
        match = re.fullmatch(r'"([^"]+)" (.*)', command)
        self.assertTrue(match, command)
        # The uninstaller copies itself away to delete its own file: it ends before it is done.
        uninstaller = self.wine(match.group(1), *match.group(2).split())
        self.assertEqual(uninstaller.wait(timeout=180), 0)
        done = wait_for(lambda: not os.path.exists(self.install_folder()) and self.values(UNINSTALL_KEY) is None
                        and self.values(OWN_KEY) is None, 120, step=1)
        self.assertTrue(done, f"left: {os.listdir(self.install_folder()) if os.path.exists(self.install_folder()) else []}")

    def test_silent_install_then_uninstall_gives_the_previous_saver_back(self):
        installed_scr = self.windows_path("AppData", "Local", "Programs", "Drellion", "drellion.scr")
        cases = [
            ("a saver chosen before", "C:\\windows\\system32\\ribbons.scr", "0"),
            ("no saver before", None, None),
        ]
        for name, saver, active in cases:
            with self.subTest(name):
                self.set_desktop(saver, active)
                self.run_setup()

                self.assertEqual(sorted(os.listdir(self.install_folder())), INSTALLED)
                licences = os.path.join(self.install_folder(), "licences")
                self.assertEqual(sorted(os.listdir(licences)), LICENCE_FOLDERS)
                for folder in LICENCE_FOLDERS:
                    self.assertTrue(os.listdir(os.path.join(licences, folder)), f"{folder} has its licence texts")
                with open(os.path.join(self.install_folder(), "LICENSE.txt")) as licence:
                    self.assertIn("MIT License", licence.read())
                self.assertTrue(filecmp.cmp(os.path.join(self.install_folder(), "drellion.scr"), SETUP_SCR, shallow=False))
                self.assertTrue(os.path.isfile(self.shortcut()), "a Start-menu shortcut")
                desktop = self.values(DESKTOP_KEY)
                self.assertEqual(desktop.get("SCRNSAVE.EXE"), installed_scr)
                self.assertEqual(desktop.get("ScreenSaveActive"), "1")
                entry = self.values(UNINSTALL_KEY)
                folder = self.windows_path("AppData", "Local", "Programs", "Drellion")
                uninstaller = folder + "\\uninstall.exe"
                self.assertEqual({key: entry.get(key) for key in (
                    "DisplayName", "DisplayVersion", "Publisher", "UninstallString", "QuietUninstallString",
                    "InstallLocation", "NoModify", "NoRepair")}, {
                    "DisplayName": "Drellion 3D Screensaver",
                    "DisplayVersion": VERSION,
                    "Publisher": "The Drellion developers",
                    "UninstallString": f'"{uninstaller}"',
                    "QuietUninstallString": f'"{uninstaller}" /S',
                    "InstallLocation": folder,
                    "NoModify": 1,
                    "NoRepair": 1})
                self.assertIn("Drellion|||Drellion 3D Screensaver", self.listed_programs())
                noted = self.values(OWN_KEY)
                self.assertEqual((noted.get("HadSaver"), noted.get("PreviousSaver")),
                                 (1, saver) if saver else (0, None))

                # A second install keeps the first one's note of the saver before.
                self.run_setup()
                self.assertEqual(self.values(OWN_KEY), noted)

                self.uninstall()
                self.assertFalse(os.path.exists(self.shortcut()))
                self.assertNotIn("Drellion|||Drellion 3D Screensaver", self.listed_programs())
                desktop = self.values(DESKTOP_KEY)
                self.assertEqual((desktop.get("SCRNSAVE.EXE"), desktop.get("ScreenSaveActive")), (saver, active))

    def test_the_installed_saver_shows_the_tunnel_and_its_shortcut_opens_the_settings(self):
        self.set_desktop(None, None)
        self.run_setup()
        self.addCleanup(self.uninstall)
        # What Windows starts: the chosen saver's path with /s.
        show = self.wine(self.values(DESKTOP_KEY)["SCRNSAVE.EXE"], "/s")

        def moving():
            if show.poll() is not None:
                return None
            return moving_picture(lambda shot: self.shot(f"installed-{shot}"), gap=0.4)
        self.assertTrue(wait_for(moving, 90, step=0.2), "the installed .scr shows the moving tunnel")
        self.display.xdotool("key", "a")
        self.assertEqual(show.wait(timeout=15), 0)

        # The shortcut starts drellion-settings.exe, which opens the .scr's settings dialog.
        launcher = self.wine(self.windows_path("AppData", "Local", "Programs", "Drellion", "drellion-settings.exe"))
        self.assertEqual(launcher.wait(timeout=60), 0)
        window = wait_for(lambda: self.display.xdotool("search", "--name", f"^{DIALOG_TITLE}$", check=False), 60)
        self.assertTrue(window, "the settings dialog opens")
        window = window.split()[0]
        time.sleep(1.0)
        self.shot("settings-from-the-start-menu")
        self.display.xdotool("windowfocus", window)
        time.sleep(0.3)
        self.display.xdotool("key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.xdotool("search", "--name", f"^{DIALOG_TITLE}$",
                                                                  check=False), 30), "Escape closes it")


if __name__ == "__main__":
    unittest.main()
