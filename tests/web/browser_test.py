#!/usr/bin/env python3
"""The browser build in a real browser: serves build-web/ on 127.0.0.1, drives Debian's headless
Chromium through its DevTools protocol (tests/web/cdp.py) and checks by pixels and by what the page
exposes (window.nightward: the play status line, the controls on screen, stored preferences):
the menu draws; touch taps on a mode button and on the level 1 tile start the level; a touch drag
on the joystick moves the player; progress is still there after a reload; and a selection of the
console's headless scripts pass inside the page, through the same console.

Usage: browser_test.py BUILD_WEB_DIR [--shots DIR]. Exit 0 when all pass, 1 when one fails, 77 when
the browser build or Chromium is not there (ctest counts that as skipped; 1 under NIGHTWARD_WEB_REQUIRED=1)."""
import argparse
import functools
import http.server
import json
import os
import struct
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SKIP = 77
SCRIPTS = ["flow", "play", "world", "guidance", "hunt", "walk"]  # content/scripts that need no desktop


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A page closed or reloaded mid-download drops its connections: not a fault of the test.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def serve(folder):
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA PNG (what Chromium writes): (width, height, rows of bytes, bpp)."""
    data = open(path, "rb").read()
    pos, chunks, width, height, bpp = 8, [], 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            bpp = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride, rows, prev = width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows, bpp


def lit_fraction(path, threshold=40):
    """The share of pixels (on a coarse grid) brighter than threshold in any channel."""
    width, height, rows, bpp = png_pixels(path)
    lit = total = 0
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            total += 1
            if max(row[x * bpp:x * bpp + 3]) > threshold:
                lit += 1
    return lit / max(total, 1)


class Run:
    def __init__(self, base, shots):
        self.base, self.shots, self.failures = base, shots, []

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok

    def shot(self, browser, name):
        path = os.path.join(self.shots, name + ".png")
        browser.screenshot(path)
        return path


def status(b):
    return b.evaluate("window.nightward && window.nightward.status()")


def controls(b):
    return json.loads(b.evaluate("Module.ccall('nightward_controls', 'string', [], [])"))


def tap_control(b, match):
    for c in controls(b):
        if match(c):
            x, y, w, h = c["rect"]
            b.tap(x + w / 2, y + h / 2)
            return c
    return None


def wait_scene(b, name, timeout=90):
    return b.wait_for(f"(() => {{ const s = window.nightward && window.nightward.status(); return s && s.scene === {json.dumps(name)}; }})()",
                      timeout=timeout, what=f"the {name} scene")


def started(b, what):
    b.wait_for("window.nightward && window.nightward.state === 'running' && window.nightward.inFrameLoop", 120,
               what)


def frame_rate(b, seconds=4.0):
    """Frames the game ran per second of wall time, read from its own frame counter."""
    first, t0 = status(b)["frame"], time.time()
    time.sleep(seconds)
    return (status(b)["frame"] - first) / (time.time() - t0)


def play(run, url):
    b = cdp.Browser(url)
    try:
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.reload()  # so the page sees the touch screen from its start
        started(b, "the game to start")
        wait_scene(b, "MainMenu", 120)
        print(f"     page load to the first frame (the splash): {b.evaluate('window.nightward.firstFrameAt') / 1000:.2f} s,"
              f" to the menu (after the splash's 25 s): {b.evaluate('performance.now()') / 1000:.2f} s", flush=True)
        time.sleep(1.0)
        menu = run.shot(b, "web-menu")
        run.check(lit_fraction(menu) > 0.05, f"the menu draws ({menu})")

        # A mode chosen by touch is stored, and is still the chosen one after a reload.
        ghost = tap_control(b, lambda c: c["path"].endswith("/GhostButton"))
        run.check(ghost is not None, "a touch tap on a mode button (Ghost)")
        b.wait_for("window.nightward.pref('difficultyLevel') === '2' && window.nightward.syncs > 0 && "
                   "!window.nightward.syncing", 30, "the chosen mode to be written to the browser's storage")
        b.reload()
        started(b, "the game after the reload")
        wait_scene(b, "MainMenu", 120)
        run.check(b.evaluate("window.nightward.pref('difficultyLevel')") == "2",
                  "the chosen mode is still stored after a reload")
        run.check(any("Ghost" in t for t in status(b)["texts"]),
                  f"the menu shows the stored mode after the reload ({status(b)['texts']})")

        # Baby mode and its level 1 tile, by touch.
        for name in ("/BabyButton", "/ConfirmButton", "/Level01/Button"):
            tapped = tap_control(b, lambda c, name=name: c["path"].endswith(name))
            run.check(tapped is not None, f"a touch tap on {name.strip('/')}")
            time.sleep(0.8)
        try:
            wait_scene(b, "Gameplay", 180)
            run.check(True, "the level starts")
        except cdp.CdpError as e:
            run.check(False, f"the level starts: {e}")
            return
        wait_out_ad(b)
        go = None
        for _ in range(100):
            go = tap_control(b, lambda c: c["path"].endswith("/GoButton"))
            if go:
                break
            time.sleep(0.3)
        run.check(go is not None, "a touch tap on the level's Go button")
        intro_closes(run, b)
        b.wait_for("window.nightward.status().pointer.locked || window.nightward.status().player", 30, "the player")
        time.sleep(2.0)
        level = run.shot(b, "web-level1")
        rate = frame_rate(b)
        print(f"     level 1 at 1280x720: {rate:.1f} frames a second ({1000 / max(rate, 0.01):.1f} ms a frame)",
              flush=True)

        # The joystick is the left part of the screen: a drag forwards, held.
        before = status(b).get("player")
        b.touch("touchStart", [(250, 520, 7)])
        for step in range(1, 11):
            b.touch("touchMove", [(250, 520 - 10 * step, 7)])
            time.sleep(0.05)
        joystick = run.shot(b, "web-level1-touch")
        time.sleep(0.5)
        b.touch("touchEnd", [])
        after = status(b).get("player")
        moved = before and after and sum((a - c) ** 2 for a, c in zip(before, after)) ** 0.5
        run.check(bool(moved) and moved > 0.3,
                  f"a touch drag on the joystick moves the player ({before} -> {after}; {joystick})")

        # Two fingers at once: one holds the stick forwards, the other drags across the look area;
        # the player walks and turns, and the look area's ring follows its finger.
        before, yaw = status(b).get("player"), status(b).get("yaw")
        b.touch("touchStart", [(250, 520, 7)])
        b.touch("touchMove", [(250, 440, 7)])
        b.touch("touchStart", [(250, 440, 7), (900, 360, 8)])
        for step in range(1, 11):
            b.touch("touchMove", [(250, 440, 7), (900 + 12 * step, 360, 8)])
            time.sleep(0.05)
        both = run.shot(b, "web-level1-two-fingers")
        rings = [c for c in layout(b) if c["path"].endswith(("/StickBase", "/LookRing"))]
        b.touch("touchEnd", [])
        after = status(b)
        moved = before and after.get("player") and sum((a - c) ** 2 for a, c in zip(before, after["player"])) ** 0.5
        run.check(bool(moved) and moved > 0.3 and after.get("yaw") != yaw,
                  f"stick and look with two fingers: walks {moved} and turns ({yaw} -> {after.get('yaw')}; {both})")
        look = next((c for c in rings if c["path"].endswith("/LookRing")), None)
        run.check(look is not None and abs(look["rect"][0] + look["rect"][2] / 2 - 1020) < 40,
                  f"the look area's ring is drawn under its finger ({rings})")

        # The touch kit's pause button, and back.
        run.check(tap_control(b, lambda c: c["path"].endswith("/TouchPauseButton")) is not None,
                  "a touch tap on the kit's pause button")
        time.sleep(0.5)
        run.check(status(b)["timeScale"] == 0 and any("Resume" in t for t in status(b)["texts"]),
                  f"the pause menu is open ({status(b)['texts']})")
        tap_control(b, lambda c: c["path"].endswith("/ResumeButton"))
        time.sleep(0.5)
        run.check(status(b)["timeScale"] == 1, "resumed by touch")

        # A phone's landscape screen, and the same phone held upright.
        b.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=1, mobile=True)
        time.sleep(1.5)
        phone = run.shot(b, "web-phone-844x390")
        run.check(status(b)["screen"] == [844, 390], f"the game takes the phone's screen ({status(b)['screen']})")
        b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)
        time.sleep(1.0)
        upright = run.shot(b, "web-phone-upright")
        run.check(b.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none",
                  f"held upright, the page asks for landscape ({upright})")
        print(f"     screenshots: {menu} {level} {joystick} {phone} {upright}", flush=True)
    finally:
        if run.failures:
            for line in b.console()[-20:]:
                print("     page: " + line)
        b.close()


# Put in the page before its own script: a gamepad the test holds (the Gamepad API's standard
# mapping) and a tap on every Web Audio output, to hear whether the game makes a sound.
PAGE_FAKES = """
(() => {
  const pad = {id: 'Test pad (standard)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
               axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.testPad = pad;
  navigator.getGamepads = () => { pad.timestamp++; return [pad]; };
  window.testAudioTaps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const ctx = target.context;
      if (!ctx.testTap) { ctx.testTap = ctx.createAnalyser(); ctx.testTap.fftSize = 2048; window.testAudioTaps.push(ctx.testTap); }
      connect.call(this, ctx.testTap);
    }
    return result;
  };
})();
"""
AUDIO_STATES = "window.testAudioTaps.map(t => t.context.state)"
AUDIO_PEAK = ("Math.max(0, ...window.testAudioTaps.map(t => { const a = new Float32Array(t.fftSize); "
              "t.getFloatTimeDomainData(a); return a.reduce((m, v) => Math.max(m, Math.abs(v)), 0); }))")


def layout(b):
    return json.loads(b.evaluate("Module.ccall('nightward_layout', 'string', [], [])"))


def click_control(b, match):
    for c in controls(b):
        if match(c):
            x, y, w, h = c["rect"]
            b.click(x + w / 2, y + h / 2)
            return c
    return None


def distance(a, c):
    return sum((p - q) ** 2 for p, q in zip(a, c)) ** 0.5 if a and c else 0


def wait_out_ad(b, arrives=8):
    """The level shows a full-screen ad soon after it starts: waits for it (up to `arrives` s), then
    for it to close by itself, so that what the test does next reaches the game."""
    shown = "window.nightward.status().panels.includes('/AdScreen/FullScreenAd')"
    try:
        b.wait_for(shown, arrives, "a full-screen ad")
    except cdp.CdpError:
        pass
    b.wait_for(f"!({shown})", 30, "the full-screen ad to close")


def intro_closes(run, b):
    try:
        b.wait_for("!window.nightward.status().texts.includes('Get ready')", 10, "the level's intro to close")
        run.check(True, "the level's intro closes")
    except cdp.CdpError as e:
        run.check(False, str(e))


def desktop(run, url):
    """Keyboard, mouse with pointer lock, a gamepad and sound, without a touch screen and without
    the browser's leave to play sound before a gesture."""
    b = cdp.Browser(url, autoplay=False)
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument", source=PAGE_FAKES)
        b.reload()
        started(b, "the game to start")
        wait_scene(b, "MainMenu", 120)
        silent = b.evaluate(AUDIO_STATES)
        for name in ("/BabyButton", "/ConfirmButton", "/Level01/Button"):
            run.check(click_control(b, lambda c, name=name: c["path"].endswith(name)) is not None,
                      f"a mouse click on {name.strip('/')}")
            time.sleep(0.8)
        states = b.evaluate(AUDIO_STATES)
        run.check("running" in states and "running" not in silent,
                  f"the sound starts at the first gesture ({silent} -> {states})")
        wait_scene(b, "Gameplay", 180)
        wait_out_ad(b)
        go = None
        for _ in range(100):
            go = click_control(b, lambda c: c["path"].endswith("/GoButton"))
            if go:
                break
            time.sleep(0.3)
        run.check(go is not None, "a mouse click on the level's Go button")
        intro_closes(run, b)
        b.wait_for("window.nightward.status().player", 30, "the player")
        # A full-screen ad may come up late on a slow machine and take the lock back: as a player
        # would, click again once it is gone.
        locked = "document.pointerLockElement === document.getElementById('canvas')"
        for attempt in range(3):
            b.click(640, 360)
            try:
                b.wait_for(locked, 4, "the pointer lock")
                break
            except cdp.CdpError:
                wait_out_ad(b, 0)
        time.sleep(0.3)
        run.check(b.evaluate(locked), "the browser locks the pointer to the game")
        run.check(status(b)["pointer"]["locked"], "a click on the game locks the pointer")
        yaw = status(b)["yaw"]
        for step in range(1, 16):
            b.mouse("mouseMoved", 640 + 8 * step, 360)
            time.sleep(0.03)
        time.sleep(0.3)
        run.check(status(b)["yaw"] != yaw, f"the locked mouse turns the player ({yaw} -> {status(b)['yaw']})")

        peak = b.wait_for(f"(() => {{ const p = {AUDIO_PEAK}; return p > 0.001 ? p : 0; }})()", 20, "a sound")
        run.check(peak > 0.001, f"the level sounds (peak {peak:.3f})")

        for key, code, kc in (("w", "KeyW", 87), ("d", "KeyD", 68)):
            before = status(b)["player"]
            b.key("keyDown", key, code, kc)
            time.sleep(1.0)
            b.key("keyUp", key, code, kc)
            moved = distance(before, status(b)["player"])
            run.check(moved > 0.3, f"the {key.upper()} key moves the player ({moved:.2f})")

        wait_out_ad(b, 0)
        # SDL takes an axis's first reading for where it rests: a small stir first, as a real pad's.
        b.evaluate("window.testPad.axes[1] = 0.02")
        time.sleep(0.2)
        b.evaluate("window.testPad.axes[1] = 0")
        time.sleep(0.2)
        before = status(b)["player"]
        b.evaluate("window.testPad.axes[1] = -1")
        time.sleep(1.0)
        b.evaluate("window.testPad.axes[1] = 0")
        moved = distance(before, status(b)["player"])
        run.check(moved > 0.3, f"the gamepad's left stick moves the player ({moved:.2f})")
        for paused in (True, False):
            wait_out_ad(b, 0)
            b.evaluate("window.testPad.buttons[9] = {pressed: true, touched: true, value: 1}")
            time.sleep(0.4)
            b.evaluate("window.testPad.buttons[9] = {pressed: false, touched: false, value: 0}")
            time.sleep(0.4)
            shown = "Resume" in status(b)["texts"]
            run.check(shown == paused and (status(b)["timeScale"] == 0) == paused,
                      f"the gamepad's start button {'pauses' if paused else 'resumes'} ({status(b)['texts']})")
    finally:
        if run.failures:
            for line in b.console()[-20:]:
                print("     page: " + line)
        b.close()


def scripts(run, base):
    for name in SCRIPTS:
        args = f"--headless --prefs :memory: --script /content/scripts/{name}.nwc"
        b = cdp.Browser(base + "?args=" + args.replace(" ", "%20"))
        try:
            b.wait_for("window.nightward && ['exited', 'failed'].includes(window.nightward.state)", 300,
                       f"the {name} script to end")
            code = b.evaluate("window.nightward.exitStatus")
            tail = b.evaluate("window.nightward.log.slice(-4).join(' | ')")
            run.check(code == 0, f"console script {name}.nwc in the page (status {code}; {tail})")
        finally:
            b.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots", default=None)
    parser.add_argument("--only", choices=["play", "desktop", "scripts"], default=None)
    a = parser.parse_args()
    # make test builds the page and installs Chromium first, so there a missing one is a failure.
    missing = 1 if os.environ.get("NIGHTWARD_WEB_REQUIRED") == "1" else SKIP
    if not os.path.exists(os.path.join(a.build, "nightward.wasm")):
        print(f"{'FAIL' if missing == 1 else 'skipped'}: no browser build in {a.build} (make web)")
        return missing
    if not cdp.find_chromium():
        print(f"{'FAIL' if missing == 1 else 'skipped'}: no chromium on PATH (Debian's chromium package)")
        return missing
    shots = a.shots or os.path.join(a.build, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server = serve(a.build)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    run = Run(base, shots)
    try:
        if a.only in (None, "play"):
            play(run, base)
        if a.only in (None, "desktop"):
            desktop(run, base)
        if a.only in (None, "scripts"):
            scripts(run, base)
    except cdp.CdpError as e:
        run.check(False, str(e))
    finally:
        server.shutdown()
    print(f"{len(run.failures)} failed" if run.failures else "all passed")
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
