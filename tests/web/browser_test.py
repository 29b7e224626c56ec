#!/usr/bin/env python3
"""The browser build in a real browser: serves build-web/ on 127.0.0.1, drives Debian's headless
Chromium through its DevTools protocol (tests/web/cdp.py) and checks by pixels and by what the page
exposes (window.nightward: the play status line, the controls on screen, stored preferences):
the menu draws; touch taps on a mode button and on the level 1 tile start the level; a touch drag
on the joystick moves the player; progress is still there after a reload; and a selection of the
console's headless scripts pass inside the page, through the same console.

Usage: browser_test.py BUILD_WEB_DIR [--shots DIR]. Exit 0 when all pass, 1 when one fails, 77 when
the browser build or Chromium is not there (ctest counts that as skipped)."""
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


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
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
        go = None
        for _ in range(100):
            go = tap_control(b, lambda c: c["path"].endswith("/GoButton"))
            if go:
                break
            time.sleep(0.3)
        run.check(go is not None, "a touch tap on the level's Go button")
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
    parser.add_argument("--only", choices=["play", "scripts"], default=None)
    a = parser.parse_args()
    if not os.path.exists(os.path.join(a.build, "nightward.wasm")):
        print(f"skipped: no browser build in {a.build} (make web)")
        return SKIP
    if not cdp.find_chromium():
        print("skipped: no chromium on PATH (Debian's chromium package)")
        return SKIP
    shots = a.shots or os.path.join(a.build, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server = serve(a.build)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    run = Run(base, shots)
    try:
        if a.only in (None, "play"):
            play(run, base)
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
