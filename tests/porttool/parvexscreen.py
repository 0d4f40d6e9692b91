"""The port tool's screen in a tmux pane: keys in, the screen read back, and
the checks the parvex tests share."""
import subprocess
import time

# Where the ring shows output i, as (column, row) offsets from its corner.
RING = [(10, 0), (15, 1), (19, 3), (20, 6), (19, 9), (15, 11),
        (10, 12), (5, 11), (1, 9), (0, 6), (1, 3), (5, 1)]
failures = []


def fail(message, lines=None):
    failures.append(message)
    print("FAIL:", message)
    if lines:
        print("\n".join(lines))


def row_text(value):
    return " ".join("O" if value >> i & 1 else "." for i in range(12))


def shows(lines, value):
    """True when both the row and the ring of the screen show `value`."""
    if len(lines) < 16 or not lines[9][4:].startswith(row_text(value)):
        return False
    for i, (dx, dy) in enumerate(RING):
        line = lines[3 + dy]
        cell = line[40 + dx] if len(line) > 40 + dx else " "
        if cell != ("O" if value >> i & 1 else "."):
            return False
    return True


class Pane:
    """A tmux server of its own (socket name) whose window "parvex" runs the tool."""

    def __init__(self, socket, env, wait_seconds):
        self.socket = socket
        self.env = env
        self.wait_seconds = wait_seconds

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              env=self.env, check=check, capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "parvex").split("\n")

    def wait_for(self, predicate, what, seconds=None):
        deadline = time.time() + (seconds or self.wait_seconds)
        while time.time() < deadline:
            lines = self.screen()
            if predicate(lines):
                return lines
            time.sleep(0.1)
        fail("timed out waiting for " + what, self.screen())
        return self.screen()
