#!/usr/bin/env python3
"""Plays Nightward in its real window as a person would: only X input events (XTest, through
xdotool), and reads back what the player sees through screenshots of the X server and the
game's play status line (--status). Run it on a display of 1280x720 (xvfb-run does it in ctest).

  play_window.py GAME [--shots DIR] [--record]

With --record the game keeps the play (--record), and the recording is then replayed headless
(--replay): the replay must end in the very status the window ended in.

Each step checks what is on the screen or in the status line; the first that fails ends the run
with status 1 and says what was expected and found.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

W, H = 1280, 720
REF_W, REF_H = 1920, 1080  # the canvases' authored size


class Failed(Exception):
    pass


def at(x, y):
    """A point of the authored canvas (centre origin, y up) on the screen."""
    s = min(W / REF_W, H / REF_H)
    return int(W / 2 + x * s), int(H / 2 - y * s)


class Game:
    def __init__(self, exe, work, shots, extra=()):
        self.work = work
        self.shots = shots
        self.status_path = os.path.join(work, "status.json")
        self.store = os.path.join(work, "prefs.sqlite3")
        self.log = open(os.path.join(work, "game.log"), "w")
        # Under the sanitizers (the debug preset) a fault ends the game at once and is named in its
        # log; the GL driver's own leaks at exit are not the game's.
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.proc = subprocess.Popen(
            [exe, "--prefs", self.store, "--status", self.status_path, "--window", f"{W}x{H}", *extra],
            stdout=self.log, stderr=subprocess.STDOUT, env=env)

    # --- reading back -----------------------------------------------------------------------
    def status(self):
        req = self.status_path + ".request"
        open(req, "w").close()
        deadline = time.time() + 20
        while os.path.exists(req):
            self.alive()
            if time.time() > deadline:
                raise Failed("the game wrote no status within 20 s")
            time.sleep(0.05)
        with open(self.status_path) as f:
            return json.load(f)

    def wait_for(self, what, test, timeout=60):
        deadline = time.time() + timeout
        while True:
            s = self.status()
            if test(s):
                return s
            if time.time() > deadline:
                raise Failed(f"{what}: not seen within {timeout} s; last status {json.dumps(s)}")
            time.sleep(0.25)

    def shot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True)
        return path

    @staticmethod
    def pixel(path, x, y):
        out = subprocess.run(["convert", path, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                             check=True, capture_output=True, text=True).stdout
        rgb = out.splitlines()[1].split("(")[1].split(")")[0].split(",")
        return tuple(int(float(v)) for v in rgb[:3])

    def alive(self):
        if self.proc.poll() is not None:
            raise Failed(f"the game ended with status {self.proc.returncode} (log: {self.log.name})")

    # --- input --------------------------------------------------------------------------------
    @staticmethod
    def xdo(*args):
        subprocess.run(["xdotool", *args], check=True)

    def move(self, x, y):
        self.xdo("mousemove", str(x), str(y))

    def click(self, x, y):
        self.xdo("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.xdo("click", "1")
        time.sleep(0.3)

    def key(self, name):
        self.xdo("key", name)
        time.sleep(0.3)

    def hold(self, name, seconds):
        self.xdo("keydown", name)
        time.sleep(seconds)
        self.xdo("keyup", name)

    # --- moving as a player: the mouse turns, held keys walk ----------------------------------
    def turn_to(self, yaw, tolerance=3.0):
        """Turns the view with relative mouse moves until it faces `yaw` (0 north, 90 east)."""
        for _ in range(40):
            d = (yaw - self.status()["yaw"] + 540) % 360 - 180
            if abs(d) <= tolerance:
                return
            # About 0.125 degrees a count by default; small steps, so looking smooths them in.
            step = max(-300, min(300, int(d / 0.125 * 0.6)))
            self.xdo("mousemove_relative", "--", str(step or (1 if d > 0 else -1)), "0")
            time.sleep(0.12)
        raise Failed(f"the view does not turn to {yaw}; it faces {self.status()['yaw']}")

    def walk_to(self, x, z, tolerance=0.35, timeout=25, until=lambda s: False):
        """Faces the point and holds W until the player stands there: long holds while far, short
        taps near it (the walk eases in and out)."""
        deadline = time.time() + timeout
        stuck = 0
        while True:
            s = self.status()
            px, pz = s["player"][0], s["player"][2]
            dist = math.hypot(x - px, z - pz)
            if dist <= tolerance or until(s):
                return s
            if time.time() > deadline or stuck > 6:
                raise Failed(f"the player does not reach ({x}, {z}); it stands at ({px}, {pz})")
            self.turn_to(math.degrees(math.atan2(x - px, z - pz)), 4.0 if dist > 1.5 else 2.0)
            if dist > 1.0:
                self.xdo("keydown", "w")
                try:
                    while time.time() < deadline:
                        time.sleep(0.04)
                        s = self.status()
                        qx, qz = s["player"][0], s["player"][2]
                        left = math.hypot(x - qx, z - qz)
                        off = abs((math.degrees(math.atan2(x - qx, z - qz)) - s["yaw"] + 540) % 360 - 180)
                        if left < 0.7 or off > 20 or until(s):
                            break
                finally:
                    self.xdo("keyup", "w")
            else:
                self.hold("w", min(0.15, 0.03 + dist * 0.08))
            time.sleep(0.25)  # let the walk come to rest
            s = self.status()
            moved = math.hypot(s["player"][0] - px, s["player"][2] - pz)
            stuck = stuck + 1 if moved < 0.01 else 0

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                raise Failed("the game did not end on SIGTERM")
        self.log.close()
        with open(self.log.name, errors="replace") as f:
            faults = [line for line in f if "AddressSanitizer" in line or "runtime error:" in line]
        if faults:
            raise Failed(f"the sanitizers found faults (log: {self.log.name}): {faults[0].strip()}")


def expect(what, ok, found):
    if not ok:
        raise Failed(f"{what}; found {found}")
    print(f"ok: {what}")


BANNER = "Mobile ads  \u00b7  test "
AD = "Test interstitial"
LOCKED = "Locked: finish the level before it to open it"


def texts(s):
    return s.get("texts", [])


def menu_route(game):
    s = game.wait_for("the main menu after the splash", lambda s: s["scene"] == "MainMenu", 90)
    expect("the menu's pointer is free and shown", s["pointer"] == {"locked": False, "visible": True}, s["pointer"])
    modes = [t for t in texts(s) if t in ("Baby", "Easy", "Ghost", "Hard", "NightMare")]
    expect("the menu shows the three modes", modes == ["Baby", "Ghost", "NightMare"], modes)
    expect("the mode screen's button says what it does", "Choose a level" in texts(s) and "Continue" not in texts(s),
           texts(s))
    game.move(*at(0, 200))
    s = game.wait_for("the pointer over Ghost", lambda s: s["hover"] == "/MenuCanvas/ModeScreen/GhostButton", 10)
    s = game.wait_for("the smart banner 3 s into the menu", lambda s: BANNER + "smart banner" in texts(s), 40)
    shot = game.shot("menu_hover")
    expect("the banner placeholder is drawn at the top", max(game.pixel(shot, 20, 8)) > 0 and
           game.pixel(shot, 20, 8)[2] > game.pixel(shot, 20, 8)[0], game.pixel(shot, 20, 8))
    for name, x in (("NightMare", 400), ("Ghost", 0), ("Baby", -400)):
        game.click(*at(x, 200))
        s = game.wait_for(f"{name}'s description after its click",
                          lambda s: any(t.startswith(name + ":") for t in texts(s)), 10)
    game.click(*at(0, -300))  # Choose a level
    s = game.wait_for("Baby's levels after Choose a level", lambda s: "/MenuCanvas/BabyLevels" in s["panels"], 10)
    s = game.wait_for("the rectangle banner with the levels", lambda s: BANNER + "medium-rectangle banner" in texts(s), 10)
    game.click(*at(-441, 210))  # level 2, locked
    s = game.wait_for("a locked level says why its click does nothing", lambda s: LOCKED in texts(s), 5)
    expect("the locked click stays on the levels", s["scene"] == "MainMenu", s["scene"])
    shot = game.shot("levels")
    lock = game.pixel(shot, *at(-441 + 52, 210 + 52))  # the padlock in the tile's corner
    expect("a padlock on the locked tile", min(lock) > 120, lock)
    game.wait_for("the locked notice goes after a while", lambda s: LOCKED not in texts(s), 30)
    return s


def level_route(game):
    """Level 1 from its tile to "You escaped!", with the mouse, held keys, E and the keyboard's digits."""
    game.click(*at(-660, 260))  # level 1
    s = game.wait_for("the interstitial placeholder on the tap", lambda s: any(t.startswith(AD) for t in texts(s)), 10)
    shot = game.shot("ad")
    expect("the ad names its network", "Mobile ads" in texts(s), texts(s))
    close = (W - 20 - 37, 20 + 37)  # its close control, top right: a light square with a dark cross
    corner = game.pixel(shot, close[0] + 30, close[1] - 30)
    expect("the ad's close control is drawn", min(corner) > 150 and max(game.pixel(shot, *close)) < 100,
           (corner, game.pixel(shot, *close)))
    game.click(*close)
    game.wait_for("the close control closes the ad", lambda s: not any(t.startswith(AD) for t in texts(s)), 5)
    s = game.wait_for("level 1 after its tile", lambda s: s["scene"] == "Gameplay" and "player" in s, 60)
    s = game.wait_for("the Get ready panel", lambda s: "/HUD/LevelStartPanel" in s["panels"], 20)
    game.click(*at(0, -250))  # Go
    s = game.wait_for("the panel closed by Go", lambda s: "/HUD/LevelStartPanel" not in s["panels"], 10)
    s = game.wait_for("the pointer locked to look", lambda s: s["pointer"]["locked"], 10)

    # The note on the start room's west wall.
    game.walk_to(-2.2, 0.6, 0.15)
    game.turn_to(270)
    s = game.wait_for("the note's prompt names the key", lambda s: "[E]  Read the note" in texts(s), 5)
    shot = game.shot("level1")
    px = game.pixel(shot, W // 2, H // 2)
    expect("a crosshair in the middle of the view", min(px) > 150, px)
    game.key("e")
    s = game.wait_for("the note open", lambda s: any(t.startswith("They lock the store room") for t in texts(s)), 5)
    expect("the pointer is free to close the note", not s["pointer"]["locked"], s["pointer"])
    game.click(*at(0, -330))  # Close
    s = game.wait_for("the note closed", lambda s: not any(t.startswith("They lock") for t in texts(s)) and
                      s["pointer"]["locked"], 5)

    # The keypad on the south wall, with the keyboard's digits.
    game.walk_to(-1.5, -1.2, 0.15)
    game.turn_to(180)
    game.wait_for("the keypad's prompt", lambda s: any(t.startswith("[E]  ") for t in texts(s)), 5)
    game.key("e")
    game.wait_for("the keypad open", lambda s: "OK" in texts(s) and "Close" in texts(s), 5)
    for digit in "4711":
        game.key(digit)
    game.wait_for("the digits on the keypad's display", lambda s: "4711" in texts(s), 5)
    game.key("Return")
    s = game.wait_for("the right code sends the player on", lambda s: "Go through the ward door" in texts(s), 5)
    s = game.wait_for("the cutscene's Skip", lambda s: "Skip" in texts(s), 10)
    game.click(*at(-780, -460))
    s = game.wait_for("play again after Skip", lambda s: "Skip" not in texts(s) and s["pointer"]["locked"], 10)
    expect("the locker's caption has cleared", "The locker swings open" not in texts(s), texts(s))

    # The ward door, the corridor, the fuse box.
    game.walk_to(2.7, 3.0, 0.2)
    game.turn_to(90)
    game.wait_for("the door's prompt", lambda s: "[E]  Open the door" in texts(s), 5)
    game.key("e")
    game.wait_for("the door open", lambda s: "[E]  Close the door" in texts(s), 5)
    game.walk_to(5.0, 3.0)
    game.walk_to(15.0, 3.3, 0.15)
    game.turn_to(0)
    s = game.wait_for("the fuse box's prompt", lambda s: "[E]  Place the fuse" in texts(s), 5)
    game.shot("fusebox")
    game.key("e")
    s = game.wait_for("the exit is the last objective", lambda s: "Reach the exit of the ward" in texts(s), 5)

    # Back through the ward door to the exit in the start room.
    game.walk_to(5.0, 3.0)
    game.walk_to(2.0, 3.0)
    game.walk_to(0.0, 5.6, until=lambda s: "You escaped!" in texts(s))
    s = game.wait_for("You escaped!", lambda s: "You escaped!" in texts(s), 10)
    expect("no Get ready behind You escaped!", "/HUD/LevelStartPanel" not in s["panels"], s["panels"])
    expect("the pointer is free on the finished panel", not s["pointer"]["locked"], s["pointer"])
    game.shot("escaped")
    game.key("Return")  # Next
    s = game.wait_for("level 2 after Next", lambda s: s["scene"] == "Gameplay" and
                      "/HUD/LevelStartPanel" in s["panels"] and any(t.startswith("Level 2") for t in texts(s)), 60)
    game.click(*at(0, -250))  # Go
    s = game.wait_for("playing level 2", lambda s: s["pointer"]["locked"], 10)
    return s


def look_route(game):
    """The short play the recording keeps: walk and turn."""
    game.click(*at(-660, 260))
    s = game.wait_for("level 1 after its tile", lambda s: s["scene"] == "Gameplay" and "player" in s, 60)
    s = game.wait_for("the Get ready panel", lambda s: "/HUD/LevelStartPanel" in s["panels"], 20)
    game.key("Return")
    s = game.wait_for("the panel closed by Enter", lambda s: "/HUD/LevelStartPanel" not in s["panels"], 10)
    s = game.wait_for("the ad over the level closed by itself", lambda s: not any(t.startswith(AD) for t in texts(s)), 30)
    s = game.wait_for("the pointer locked to look", lambda s: s["pointer"]["locked"], 10)
    before = s["player"]
    game.hold("w", 1.0)
    s = game.status()
    expect("W walks the player", s["player"] != before, (before, s["player"]))
    yaw = s["yaw"]
    for _ in range(5):
        game.xdo("mousemove_relative", "--", "40", "0")
        time.sleep(0.05)
    s = game.status()
    expect("the mouse turns the view", abs(s["yaw"] - yaw) > 0.5, (yaw, s["yaw"]))
    return s


def focus_route(game):
    """Turning to another window pauses; the click that comes back is not lost."""
    root = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True, text=True).stdout
    root_id = next(line.split()[3] for line in root.splitlines() if "Window id" in line)
    game.xdo("windowfocus", root_id)
    s = game.wait_for("the pause on focus loss", lambda s: "Paused" in texts(s) and s["timeScale"] == 0, 10)
    game.click(*at(0, 120))  # Resume, with the first click back on the window
    game.wait_for("play again after the first click back", lambda s: s["timeScale"] == 1 and s["pointer"]["locked"], 10)


def resize_route(game):
    """The window made smaller by the window manager: the screen and the HUD follow at once."""
    game.key("Escape")
    game.wait_for("paused before the resize", lambda s: "Paused" in texts(s), 10)
    window = subprocess.run(["xdotool", "search", "--name", "Nightward"], capture_output=True, text=True).stdout.split()
    expect("the game's window is found", bool(window), window)
    game.xdo("windowsize", window[0], "960", "540")
    s = game.wait_for("the screen at the new size", lambda s: s["screen"] == [960, 540], 10)
    time.sleep(0.3)
    shot = game.shot("resized")
    global W, H
    W, H = 960, 540
    try:
        game.move(*at(0, 120))
        s = game.wait_for("Resume under the pointer where the new layout puts it",
                          lambda s: s["hover"] == "/HUD/PauseMenu/ResumeButton", 10)
        px = game.pixel(shot, *at(0, 120))
        expect("the Resume button drawn at its new place", px[0] > px[1] + 20, px)
    finally:
        W, H = 1280, 720
        game.xdo("windowsize", window[0], str(W), str(H))
    game.wait_for("the screen back at its size", lambda s: s["screen"] == [W, H], 10)
    game.click(*at(0, 120))  # Resume
    game.wait_for("play again after the resize", lambda s: s["timeScale"] == 1 and s["pointer"]["locked"], 10)


def pause_route(game):
    game.key("Escape")
    s = game.wait_for("the pause menu on Escape", lambda s: "Paused" in texts(s) and s["timeScale"] == 0, 10)
    expect("the paused pointer is free", not s["pointer"]["locked"] and s["pointer"]["visible"], s["pointer"])
    expect("no Get ready behind Paused", "/HUD/LevelStartPanel" not in s["panels"], s["panels"])
    game.click(*at(0, -40))  # Settings
    s = game.wait_for("the settings screen", lambda s: "Look sensitivity" in texts(s), 10)
    for label in ("Music volume", "Sound", "Shadows", "Graphics", "Controls"):
        expect(f"the settings label {label}", label in texts(s), texts(s))
    quality = [t for t in texts(s) if t in ("Very Low", "Low", "Medium")]
    game.shot("settings")
    game.click(*at(370, -120))  # the graphics arrow to the right
    s2 = game.status()
    quality2 = [t for t in texts(s2) if t in ("Very Low", "Low", "Medium")]
    expect("the graphics arrow changes what it says", quality2 and quality2 != quality, (quality, quality2))
    game.click(*at(370, -200))  # the controls arrow
    s3 = game.status()
    expect("the controls arrow changes what it says", [t for t in texts(s3) if t in ("Joystick", "Buttons", "Tilt")] !=
           [t for t in texts(s2) if t in ("Joystick", "Buttons", "Tilt")], texts(s3))
    game.click(*at(0, -330))  # Close
    s = game.wait_for("the pause menu again", lambda s: "Look sensitivity" not in texts(s) and "Paused" in texts(s), 10)
    game.click(*at(0, 120))  # Resume
    s = game.wait_for("play again after Resume", lambda s: s["timeScale"] == 1 and s["pointer"]["locked"], 10)

    game.key("Escape")
    game.wait_for("paused for Restart", lambda s: "Paused" in texts(s), 10)
    game.click(*at(0, 40))  # Restart
    s = game.wait_for("the level restarted", lambda s: "/HUD/LevelStartPanel" in s["panels"] and
                      "Paused" not in texts(s), 20)
    game.alive()
    game.key("space")
    game.wait_for("the panel closed by Space", lambda s: "/HUD/LevelStartPanel" not in s["panels"], 10)

    game.key("Escape")
    game.wait_for("paused for the main menu", lambda s: "Paused" in texts(s), 10)
    game.click(*at(0, -120))  # Main menu
    s = game.wait_for("the main menu from the pause menu", lambda s: s["scene"] == "MainMenu" and
                      "Choose your nightmare" in texts(s), 60)
    expect("the menu's pointer is free again", not s["pointer"]["locked"] and s["pointer"]["visible"], s["pointer"])
    game.click(*at(0, 200))
    game.wait_for("a click works on the menu again", lambda s: any(t.startswith("Ghost:") for t in texts(s)), 10)


def record_route(game, exe, work):
    """A short play kept in the window, replayed headless frame for frame."""
    menu_route(game)
    look_route(game)
    game.key("Escape")
    game.wait_for("paused", lambda s: "Paused" in texts(s), 10)
    game.close()  # SIGTERM: the window ends the recording and writes its last status
    with open(game.status_path) as f:
        window = json.load(f)
    replayed = os.path.join(work, "replayed.json")
    run = subprocess.run([exe, "--headless", "--prefs", ":memory:", "--replay", game.recording, "--status", replayed],
                         capture_output=True, text=True)
    expect("the replay runs", run.returncode == 0, run.stderr[-2000:])
    with open(replayed) as f:
        headless = json.load(f)
    expect("the replay ends where the play ended", headless == window, f"\nwindow:   {window}\nheadless: {headless}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--shots", help="keep the screenshots here")
    ap.add_argument("--record", action="store_true", help="record a short play and replay it headless")
    args = ap.parse_args()
    for tool in ("xdotool", "import", "convert"):
        if not shutil.which(tool):
            print(f"real-window test skipped: {tool} is not installed")
            return 77
    if not os.environ.get("DISPLAY"):
        print("real-window test skipped: no X display (run it under xvfb-run)")
        return 77
    work = tempfile.mkdtemp(prefix="nw-window-")
    shots = args.shots or work
    os.makedirs(shots, exist_ok=True)
    recording = os.path.join(work, "play.nwinput")
    game = Game(args.game, work, shots, ["--record", recording] if args.record else [])
    game.recording = recording
    try:
        if args.record:
            record_route(game, args.game, work)
        else:
            menu_route(game)
            level_route(game)
            focus_route(game)
            resize_route(game)
            pause_route(game)
            game.close()
    except Failed as e:
        print(f"FAILED: {e}")
        try:
            game.shot("failed")
        except Exception:
            pass
        try:
            game.close()
        except Failed as more:
            print(f"FAILED: {more}")
        print(open(os.path.join(work, "game.log"), errors="replace").read()[-3000:])
        return 1
    print(f"the real-window play passed; screenshots in {shots}")
    if not args.shots:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
