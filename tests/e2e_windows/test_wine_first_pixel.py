"""drellion.scr's start under Wine, screen by screen: the loading form covers the desk, and the
GL window takes over from it with the tunnel, with no black screen, black rows or desk between.
The screen is sampled every few milliseconds from the moment the saver is started, on the bare
X server and under a compositing manager (each top-level window drawn into a picture of its
own and composed, as the desktop window manager does on Windows); the figures are printed."""
import os
import shutil
import subprocess
import sys
import time
import unittest

from wine_harness import ROOT, SCR, WineTestCase
import screen_poll  # noqa: E402 (found through the path wine_harness sets)

LOADER = os.path.join(ROOT, "resources", "loader", "saver_loader.jpg")
DESK = (0x40, 0x80, 0xC0)  # the colour the test paints the screen, which no picture of the show has
# (a compositing manager may paint it its own grey instead)
# What went wrong came in one start of three or more: each way is tried this many times.
STARTS = 3
# Screens in a row showing the tunnel before the sampling stops.
TUNNEL_SCREENS = 8
# A start under Wine on a loaded machine may take this long.
START_BOUND_S = 90


def tunnel_running(kinds):
    """True once the last TUNNEL_SCREENS screens showed the tunnel."""
    return len(kinds) >= TUNNEL_SCREENS and set(kinds[-TUNNEL_SCREENS:]) == {"tunnel"}


def settled_desk(screen, steady_s=1.0, bound_s=30):
    """The desk's colour once the whole screen has shown that one colour for `steady_s`
    (a compositing manager paints it some time after it starts); None if it never does."""
    start = time.monotonic()
    colour, since = None, None
    while time.monotonic() - start < bound_s:
        points = screen.sample()
        now = time.monotonic()
        if len(set(points)) != 1 or points[0] != colour:
            colour, since = (points[0] if len(set(points)) == 1 else None), now
        elif now - since >= steady_s:
            return colour
        time.sleep(0.05)
    return None


def brightness(points):
    """The mean of a sample's channels, 0..1."""
    return sum(sum(point) for point in points) / (3 * len(points))


class WineFirstPixelTest(WineTestCase):
    def save_points(self, points, name):
        """A sample as a small picture among the screenshots, one square per point."""
        side = screen_poll.GRID
        raw = bytes(round(channel * 255) for point in points for channel in point)
        path = os.path.join(self.shots, f"win-{self._testMethodName}-{name}.png")
        subprocess.run(["convert", "-size", f"{side}x{side}", "-depth", "8", "rgb:-", "-scale", "800%", path],
                       input=raw, check=True)
        return path

    def record(self, screen, classify, process):
        """The screens from the start until the tunnel runs, [(seconds, kind)], the first sample
        of each kind (and of each kind between the form and the tunnel), and the darkest sample
        from the loading form on as (brightness, kind, sample)."""
        start = time.monotonic()
        frames, first, darkest = [], {}, None
        while time.monotonic() - start < START_BOUND_S:
            points = screen.sample()
            kind = classify(points)
            frames.append((time.monotonic() - start, kind))
            if "loader" in first and "tunnel" not in first and kind not in ("loader", "tunnel"):
                first.setdefault(f"{kind}-after-the-form", points)
            first.setdefault(kind, points)
            if "loader" in first:
                light = brightness(points)
                if darkest is None or light < darkest[0]:
                    darkest = (light, kind, points)
            if tunnel_running([k for _, k in frames]) or process.poll() is not None:
                break
        return frames, first, darkest

    def start_and_check(self, label):
        """One start of the show, sampled until the tunnel runs, then ended with a key."""
        screen = screen_poll.XScreen(self.display.display, self.width, self.height)
        try:
            desk = settled_desk(screen)
            self.assertTrue(desk and max(desk) > screen_poll.BLACK_AT_MOST,
                            f"the desk shows, in one colour and not black, before the start: {desk}")
            classify = screen_poll.Classifier(desk, screen_poll.reference_points(LOADER, self.width, self.height))
            process = self.wine(SCR, "/s")
            frames, first, darkest = self.record(screen, classify, process)
        finally:
            screen.close()
        for kind, points in first.items():
            self.save_points(points, f"{label}-first-{kind}")
        report = screen_poll.describe(frames)
        gaps = [b - a for (a, _), (b, _) in zip(frames, frames[1:])] or [0]
        print(f"\n{label}: {len(frames)} screens, every {sorted(gaps)[len(gaps) // 2] * 1000:.1f} ms (median), "
              f"{max(gaps) * 1000:.1f} ms at most\n{report}", file=sys.stderr)
        form_at = next((at for at, kind in frames if kind == "loader"), None)
        tunnel_at = next((at for at, kind in frames if kind == "tunnel"), None)
        if form_at is not None and tunnel_at is not None and darkest:
            self.save_points(darkest[2], f"{label}-darkest")
            print(f"{label}: exec -> loading form {form_at * 1000:.0f} ms, loading form -> tunnel "
                  f"{(tunnel_at - form_at) * 1000:.0f} ms, darkest screen from the form on {darkest[0]:.3f} "
                  f"({darkest[1]})", file=sys.stderr)
        self.display.xdotool("key", "a")
        try:
            ended = process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()  # so that the next start begins on the desk
            process.wait(timeout=30)
            ended = None
        self.assertEqual(ended, 0, "a key ends the show")
        kinds = [kind for _, kind in frames]
        self.assertIn("loader", kinds, f"the loading form covers the desk\n{report}")
        before = kinds[:kinds.index("loader")]
        self.assertLessEqual(set(before), {"desk", "mixed"}, f"the loading form comes first\n{report}")
        self.assertTrue(tunnel_running(kinds), f"the tunnel follows\n{report}")
        # From the form on, nothing but the form until the tunnel: no black, no black rows,
        # no desk showing through an empty window.
        between = kinds[kinds.index("loader"):kinds.index("tunnel")]
        self.assertEqual(set(between), {"loader"}, f"nothing between the form and the tunnel\n{report}")

    def setUp(self):
        super().setUp()
        subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESK], env=self.env, check=True, timeout=30)

    def test_the_gl_window_takes_over_from_the_loading_form_without_a_gap(self):
        for attempt in range(STARTS):
            with self.subTest(server="bare", start=attempt):
                self.start_and_check(f"bare-{attempt}")

    @unittest.skipUnless(shutil.which("xcompmgr"), "xcompmgr is not installed")
    def test_the_hand_over_holds_under_a_compositing_manager(self):
        # A window shown before it has drawn is composed from a picture of its own that holds
        # nothing yet: the desk showed through it between the form and the tunnel.
        compositor = subprocess.Popen(["xcompmgr"], env=self.env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop_compositor():
            compositor.terminate()
            compositor.wait(timeout=10)
        self.addCleanup(stop_compositor)
        for attempt in range(STARTS):
            with self.subTest(server="composited", start=attempt):
                self.start_and_check(f"composited-{attempt}")


if __name__ == "__main__":
    unittest.main()
