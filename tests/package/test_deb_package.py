"""The Debian package that CPack makes: its file list and control fields, lintian, the manual
page against the usage text, and the unpacked package's programs (--version, /a under Xvfb, the
desktop entry's command opening the settings dialog)."""
import glob
import gzip
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import VirtualDisplay, find_window  # noqa: E402

VERSION = os.environ.get("DRELLION_VERSION", "")
PACKAGES = os.environ.get("DRELLION_PACKAGES", "")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DIALOG_TITLE = "Drellion 3D Screensaver Configuration"

# Every file and link the package holds (folders aside).
EXPECTED_FILES = {
    "usr/bin/drellion",
    "usr/libexec/xscreensaver/drellion",
    "usr/libexec/drellion/drellion-idle",
    "usr/libexec/drellion/drellion-settings",
    "usr/libexec/drellion/drellion-music.so",
    "usr/share/xscreensaver/config/drellion.xml",
    "usr/share/man/man6/drellion.6.gz",
    "usr/share/doc/drellion/changelog.gz",
    "usr/share/doc/drellion/copyright",
    "usr/share/applications/drellion.desktop",
    "usr/share/applications/screensavers/drellion.desktop",
    "usr/share/metainfo/com.example.drellion.metainfo.xml",
} | {f"usr/share/icons/hicolor/{size}x{size}/apps/drellion.png" for size in ICON_SIZES}


def package_path():
    found = glob.glob(os.path.join(PACKAGES, f"drellion_{VERSION}_*.deb"))
    return found[0] if len(found) == 1 else None


def png_size(path):
    """(width, height) from a PNG's IHDR chunk."""
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


class DebPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = package_path()
        if not VERSION or not cls.deb:
            raise unittest.SkipTest(f"no drellion_{VERSION}_*.deb in {PACKAGES!r}")
        cls.root = tempfile.mkdtemp(prefix="drellion-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.program = os.path.join(cls.root, "usr", "bin", "drellion")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True, capture_output=True,
                              text=True).stdout.strip()

    def test_it_holds_the_program_the_hack_its_pane_and_the_desktop_files(self):
        held = set()
        for folder, _, names in os.walk(self.root):
            held |= {os.path.relpath(os.path.join(folder, name), self.root) for name in names}
        self.assertEqual(held, EXPECTED_FILES)
        hack = os.path.join(self.root, "usr/libexec/xscreensaver/drellion")
        self.assertEqual(os.readlink(hack), "../../bin/drellion", "one copy of the program, a relative link")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                self.assertEqual(png_size(os.path.join(self.root, f"usr/share/icons/hicolor/{size}x{size}/apps/drellion.png")),
                                 (size, size))

    def test_control_fields_carry_the_version_and_the_libraries_the_binary_links(self):
        architecture = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                                      text=True).stdout.strip()
        self.assertEqual(self.field("Package"), "drellion")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), architecture)
        depends = {entry.split()[0] for entry in self.field("Depends").split(", ")}
        for library in ("libc6", "libsdl2-2.0-0", "libgtk-3-0", "libopenmpt0", "libjpeg62-turbo", "libx11-6",
                        "libxrandr2", "libglx0", "libvorbisfile3"):
            with self.subTest(library=library):
                self.assertIn(library, depends)

    def test_lintian_finds_no_error(self):
        if not shutil.which("lintian"):
            self.skipTest("lintian is not installed")
        result = subprocess.run(["lintian", "--fail-on", "error", "--display-info", self.deb],
                                capture_output=True, text=True, timeout=600)
        print(result.stdout + result.stderr, file=sys.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^E: ")
        # Full RELRO, immediate binding, PIE and the stack protector in every build; fortified
        # functions only where the optimiser runs (not in a debug build).
        hardening = set(re.findall(r"\b(hardening-[\w-]+)", result.stdout))
        if os.environ.get("DRELLION_BUILD_TYPE") == "Debug":
            hardening.discard("hardening-no-fortify-functions")
        self.assertEqual(hardening, set())

    def test_the_copyright_file_names_the_mit_licence(self):
        with open(os.path.join(self.root, "usr/share/doc/drellion/copyright")) as file:
            copyright = file.read()
        self.assertRegex(copyright, r"(?m)^Format: https://www\.debian\.org/doc/packaging-manuals/copyright-format/1\.0/")
        self.assertRegex(copyright, r"(?m)^Files: \*\nCopyright: 2026 The Drellion developers\nLicense: Expat$")
        self.assertIn("MIT licence", copyright)
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "LICENSE")) as file:
            licence = file.read()
        # The same words as LICENSE, in the copyright file's folded form.
        terms = licence.split("Permission is hereby granted", 1)[1].split()
        self.assertIn(" ".join(terms), " ".join(copyright.replace("\n .\n", "\n").split()))

    def test_the_unpacked_program_and_hack_print_the_version(self):
        for program in (self.program, os.path.join(self.root, "usr/libexec/xscreensaver/drellion")):
            with self.subTest(program=program):
                result = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30)
                self.assertEqual((result.returncode, result.stdout), (0, f"drellion {VERSION}\n"))

    def test_the_unpacked_program_runs_the_password_mode_on_a_display(self):
        home = tempfile.mkdtemp(prefix="drellion-deb-home-")
        self.addCleanup(shutil.rmtree, home, True)
        with VirtualDisplay(640, 480) as display:
            result = subprocess.run([self.program, "/a", "0"], env=display.env({"XDG_CONFIG_HOME": home}),
                                    capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(os.path.join(home, "drellion"))), ["settings.txt", "text.txt"])

    def test_the_desktop_entry_opens_the_settings_dialog(self):
        entry = os.path.join(self.root, "usr/share/applications/drellion.desktop")
        if shutil.which("desktop-file-validate"):
            result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
            self.assertEqual((result.returncode, result.stdout), (0, ""))
        with open(entry) as file:
            fields = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        self.assertEqual(fields["Icon"], "drellion")
        command = shlex.split(fields["Exec"])
        self.assertEqual(command[0], "drellion")
        home = tempfile.mkdtemp(prefix="drellion-deb-home-")
        self.addCleanup(shutil.rmtree, home, True)
        with VirtualDisplay(1024, 768) as display:
            process = subprocess.Popen([self.program, *command[1:]], env=display.env({"XDG_CONFIG_HOME": home}),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.assertTrue(find_window(display, f"^{DIALOG_TITLE}$", timeout=30), "the settings dialog opens")
            finally:
                process.kill()
                process.wait(timeout=10)

    def test_the_mate_entry_names_the_hack_where_mates_daemon_runs_hacks_from(self):
        # MATE's daemon runs an entry's program only from its fixed hack folders (not from PATH):
        # a bare "drellion" or a path elsewhere is listed by the preferences but never run.
        entry = os.path.join(self.root, "usr/share/applications/screensavers/drellion.desktop")
        with open(entry) as file:
            fields = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        command = shlex.split(fields["Exec"])
        self.assertEqual((command[0], command[1:]), ("/usr/libexec/xscreensaver/drellion", ["--root"]))
        self.assertEqual(fields["TryExec"], command[0], "the entry is hidden where the hack is missing")
        self.assertTrue(os.path.islink(os.path.join(self.root, command[0].lstrip("/"))), "the package holds it")
        self.assertIn("Screensaver;", fields["Categories"])

    def test_the_manual_page_names_every_mode_and_option_of_the_usage(self):
        usage = subprocess.run([self.program, "--help"], check=True, capture_output=True, text=True).stdout
        with gzip.open(os.path.join(self.root, "usr/share/man/man6/drellion.6.gz"), "rt") as file:
            source = file.read()
        page = source.replace("\\-", "-")
        options = set(re.findall(r"(?<![\w/-])(--?[a-z][a-z0-9-]*|/[a-z0-9])(?![\w-])", usage))
        self.assertTrue({"/s", "/p", "--root", "--monitors", "--version"} <= options, options)
        for option in sorted(options):
            with self.subTest(option=option):
                self.assertRegex(page, rf"(?<![\w-]){re.escape(option)}(?![\w-])")
        for section in ("SYNOPSIS", "MODES", "OPTIONS", "FILES", "EXIT STATUS"):
            self.assertIn(f".SH {section}", source)
        self.assertIn(f'"Drellion {VERSION}"', source)
        # groff's own warnings, as lintian would show them.
        result = subprocess.run(["groff", "-man", "-ww", "-z"], input=source, capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_the_appstream_metadata_is_valid_and_names_this_release(self):
        metainfo = os.path.join(self.root, "usr/share/metainfo/com.example.drellion.metainfo.xml")
        with open(metainfo) as file:
            text = file.read()
            self.assertIn(f'<release version="{VERSION}"', text)
            self.assertIn("<project_license>MIT</project_license>", text)
        if shutil.which("appstreamcli"):
            result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
