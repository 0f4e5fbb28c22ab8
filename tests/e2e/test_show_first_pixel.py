"""The show's first pixel: the loading screen covers the desk before the GL driver is loaded,
and the tunnel follows it without a black screen between. Screens are sampled from the moment
the saver is started until the tunnel runs; the figures are printed."""
import os
import signal
import statistics
import subprocess
import sys

import screen_poll
from harness import BINARY, SaverTestCase, VirtualDisplay, start_server
from wayland_compositors import Sway

WIDTH, HEIGHT = 1280, 1024
DESK = (0x40, 0x80, 0xC0)  # the colour the X tests paint the screen, which no picture of the show has
LOADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "loader",
                      "saver_loader.jpg")
# Screens in a row showing the tunnel before the sampling stops.
TUNNEL_SCREENS = 5
# The start may take this long on a loaded machine (2 cores, other tests beside).
START_BOUND_S = 60


class ServerWith(VirtualDisplay):
    """Xvfb with extra arguments (an extension turned off)."""

    def __init__(self, extra, width=WIDTH, height=HEIGHT):
        super().__init__(width, height)
        self.extra = extra

    def __enter__(self):
        self.process, self.display = start_server(
            ["Xvfb", "-screen", "0", f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset",
             *self.extra])
        return self


def tunnel_running(kinds):
    """True once the last TUNNEL_SCREENS screens showed the tunnel."""
    return len(kinds) >= TUNNEL_SCREENS and set(kinds[-TUNNEL_SCREENS:]) == {"tunnel"}


class FirstPixelTestCase(SaverTestCase):
    def save_points(self, points, name):
        """A sample as a small picture among the screenshots, one square per point."""
        side = screen_poll.GRID
        raw = bytes(round(channel * 255) for point in points for channel in point)
        safe = "".join(c if c.isalnum() or c in "-_" else "-" for c in name)
        path = os.path.join(self.shots, f"{self._testMethodName}-{safe}.png")
        subprocess.run(["convert", "-size", f"{side}x{side}", "-depth", "8", "rgb:-", "-scale", "800%", path],
                       input=raw, check=True)
        return path

    def check_start(self, label, frames, first, black_desk=False):
        """The order of what the screens showed, and the figures. Where the desk is black (a
        server whose colours the test cannot set), black before the loading screen is the desk."""
        kinds = [kind for _, kind in frames]
        if black_desk:
            while kinds and kinds[0] in ("black", "part-black"):
                kinds.pop(0)
        for kind, points in first.items():
            self.save_points(points, f"{label}-first-{kind}")
        report = screen_poll.describe(frames)
        gaps = [b - a for (a, _), (b, _) in zip(frames, frames[1:])]
        loader_at = next((at for at, kind in frames if kind == "loader"), None)
        tunnel_at = next((at for at, kind in frames if kind == "tunnel"), None)
        print(f"\n{label}: {len(frames)} screens, every {statistics.median(gaps) * 1000:.1f} ms (median), "
              f"{max(gaps) * 1000:.1f} ms at most\n{report}", file=sys.stderr)
        if loader_at is not None and tunnel_at is not None:
            print(f"{label}: start -> loading screen seen {loader_at * 1000:.0f} ms, "
                  f"loading screen -> tunnel {(tunnel_at - loader_at) * 1000:.0f} ms", file=sys.stderr)
        self.assertFalse({"black", "part-black"} & set(kinds), f"no black screen, no black rows\n{report}")
        shown = [kind for kind in kinds if kind not in ("desk", "mixed")]
        self.assertTrue(shown, f"the show covers the desk\n{report}")
        self.assertEqual(shown[0], "loader", f"the loading screen comes first\n{report}")
        self.assertTrue(tunnel_running(kinds), f"the tunnel follows\n{report}")
        first_tunnel = shown.index("tunnel")
        self.assertEqual(set(shown[:first_tunnel]), {"loader"}, f"nothing between the two\n{report}")


class StartLibrariesTest(SaverTestCase):
    def test_the_show_maps_neither_gtk_nor_the_audio_libraries(self):
        # They took most of the start's time before the first pixel: the settings dialog
        # (drellion-settings) and the music (drellion-music.so, loaded once the loading screen
        # is up) hold them.
        mapped = subprocess.run(["ldd", BINARY], capture_output=True, text=True, check=True).stdout
        names = [line.split()[0] for line in mapped.splitlines() if line.strip()]
        for library in ("libgtk-3.so", "libgdk-3.so", "libSDL2-2.0.so", "libopenmpt.so", "libvorbisfile.so"):
            self.assertFalse([name for name in names if name.startswith(library)], f"{library} in\n{mapped}")


class X11FirstPixelTest(FirstPixelTestCase):
    def test_the_loading_screen_covers_the_desk_and_the_tunnel_follows_without_black(self):
        # The picture stretched by the server (XRender), drawn here and put through shared
        # memory where the server does not render, through the socket where it offers no MIT-SHM
        # either, and drawn with GL in a window of the GL configuration's visual where the
        # default visual has none (DirectColor: no image put; the screen starts black there).
        for label, extra in (("XRender", []), ("MIT-SHM", ["-extension", "RENDER"]),
                             ("socket", ["-extension", "RENDER", "-extension", "MIT-SHM"]),
                             ("a GL window over a DirectColor default", ["-cc", "5"])):
            black_desk = "-cc" in extra
            with self.subTest(label), ServerWith(extra) as display:
                subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESK], env=display.env(), check=True,
                               timeout=30)
                classify = screen_poll.Classifier(tuple(c / 255 for c in DESK),
                                                  screen_poll.reference_points(LOADER, WIDTH, HEIGHT))
                screen = screen_poll.XScreen(display.display, WIDTH, HEIGHT)
                try:
                    self.assertEqual(classify(screen.sample()), "black" if black_desk else "desk")
                    process = self.start(display, "/s")
                    frames, first = screen_poll.record_start(screen, classify, process, tunnel_running,
                                                             START_BOUND_S)
                finally:
                    screen.close()  # while the server is there
                self.check_start(f"X11, {label}", frames, first, black_desk)
                display.xdotool("key", "a")
                self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())


class WaylandFirstPixelTest(FirstPixelTestCase):
    def test_the_loading_screen_covers_the_output_and_the_tunnel_follows_without_black(self):
        # A small output: each screen is a grim capture, and smaller ones come faster.
        width, height = WIDTH // 2, HEIGHT // 2
        with Sway(width, height) as sway:
            screen = screen_poll.WaylandScreen(sway.env())
            desk = screen.sample()
            classify = screen_poll.Classifier(desk[0], screen_poll.reference_points(LOADER, width, height))
            self.assertEqual(classify(desk), "desk")
            env = sway.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy"})
            process = subprocess.Popen([BINARY, "/s"], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            self.addCleanup(self.stop, process)
            frames, first = screen_poll.record_start(screen, classify, process, tunnel_running, START_BOUND_S)
            self.check_start("Wayland (sway)", frames, first)
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())

