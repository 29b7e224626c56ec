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
        self.proc = subprocess.Popen(
            [exe, "--prefs", self.store, "--status", self.status_path, "--window", f"{W}x{H}", *extra],
            stdout=self.log, stderr=subprocess.STDOUT)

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

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                raise Failed("the game did not end on SIGTERM")
        self.log.close()


def expect(what, ok, found):
    if not ok:
        raise Failed(f"{what}; found {found}")
    print(f"ok: {what}")


def texts(s):
    return s.get("texts", [])


def menu_route(game):
    s = game.wait_for("the main menu after the splash", lambda s: s["scene"] == "MainMenu", 90)
    expect("the menu's pointer is free and shown", s["pointer"] == {"locked": False, "visible": True}, s["pointer"])
    modes = [t for t in texts(s) if t in ("Baby", "Easy", "Ghost", "Hard", "NightMare")]
    expect("the menu shows the three modes", modes == ["Baby", "Ghost", "NightMare"], modes)
    game.move(*at(0, 200))
    s = game.wait_for("the pointer over Ghost", lambda s: s["hover"] == "/MenuCanvas/ModeScreen/GhostButton", 10)
    shot = game.shot("menu_hover")
    for name, x in (("NightMare", 400), ("Ghost", 0), ("Baby", -400)):
        game.click(*at(x, 200))
        s = game.wait_for(f"{name}'s description after its click",
                          lambda s: any(t.startswith(name + ":") for t in texts(s)), 10)
    game.click(*at(0, -300))  # Continue
    s = game.wait_for("Baby's levels after Continue", lambda s: "/MenuCanvas/BabyLevels" in s["panels"], 10)
    game.shot("levels")
    return s


def level_route(game):
    # Level 1 is the first tile of Baby's grid.
    game.click(*at(-660, 260))
    s = game.wait_for("level 1 after its tile", lambda s: s["scene"] == "Gameplay" and "player" in s, 60)
    s = game.wait_for("the Get ready panel", lambda s: "/HUD/LevelStartPanel" in s["panels"], 20)
    game.key("Return")
    s = game.wait_for("the panel closed by Enter", lambda s: "/HUD/LevelStartPanel" not in s["panels"], 10)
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
    shot = game.shot("level1")
    px = game.pixel(shot, W // 2, H // 2)
    expect("a crosshair in the middle of the view", min(px) > 150, px)
    return s


def focus_route(game):
    """Turning to another window pauses; the click that comes back is not lost."""
    root = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True, text=True).stdout
    root_id = next(line.split()[3] for line in root.splitlines() if "Window id" in line)
    game.xdo("windowfocus", root_id)
    s = game.wait_for("the pause on focus loss", lambda s: "Paused" in texts(s) and s["timeScale"] == 0, 10)
    game.click(*at(0, 120))  # Resume, with the first click back on the window
    game.wait_for("play again after the first click back", lambda s: s["timeScale"] == 1 and s["pointer"]["locked"], 10)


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
    level_route(game)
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
            pause_route(game)
            game.close()
    except Failed as e:
        print(f"FAILED: {e}")
        try:
            game.shot("failed")
        except Exception:
            pass
        game.close() if game.proc.poll() is None else None
        print(open(os.path.join(work, "game.log")).read()[-3000:])
        return 1
    print(f"the real-window play passed; screenshots in {shots}")
    if not args.shots:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
