"""The preview host helper under Wine, driven through its stdin and read through its stdout."""
import threading
import time


class HostProcess:
    """Starts preview_host.exe for a test, knows its window handle and collects its output lines."""

    def __init__(self, test, program, width, height, left, top):
        self.process = test.wine(program, str(width), str(height), str(left), str(top), capture=True)
        self.lines = []
        self.window = int(self.process.stdout.readline().strip() or "0")
        test.assertNotEqual(self.window, 0, "the host made its window")
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        test.addCleanup(self.quit)

    def read(self):
        try:
            for line in self.process.stdout:
                self.lines.append(line.strip())
        except (ValueError, OSError):
            pass  # the pipe was closed by the clean-up

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def saw(self, line, timeout):
        """True once the host printed `line`, within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if line in self.lines:
                return True
            time.sleep(0.05)
        return line in self.lines

    def quit(self):
        if self.process.poll() is None:
            try:
                self.send("quit")
                self.process.wait(timeout=10)
            except (OSError, ValueError, Exception):
                pass
