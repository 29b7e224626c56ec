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
SCRIPTS = ["world", "guidance", "hunt", "walk"]  # content/scripts that need no desktop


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


def play(run, url):
    b = cdp.Browser(url)
    try:
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.wait_for("window.nightward && window.nightward.state === 'running' && window.nightward.inFrameLoop", 120,
                   "the game to start")
        wait_scene(b, "MainMenu")
        time.sleep(1.0)
        menu = run.shot(b, "web-menu")
        run.check(lit_fraction(menu) > 0.05, f"the menu draws ({menu})")
        started = b.evaluate("window.nightward.firstFrameAt - window.nightward.loadStarted")
        print(f"     page load to first frame: {started / 1000:.2f} s", flush=True)

        mode = tap_control(b, lambda c: "Baby" in c["text"] or c["path"].endswith("Baby"))
        run.check(mode is not None, f"a touch tap on a mode button ({mode and mode['path']})")
        time.sleep(1.0)
        tile = tap_control(b, lambda c: c["text"].strip() == "1")
        run.check(tile is not None, f"a touch tap on the level 1 tile ({tile and tile['path']})")
        try:
            wait_scene(b, "Gameplay", 120)
            run.check(True, "the level starts")
        except cdp.CdpError as e:
            run.check(False, f"the level starts: {e}")
            return
        time.sleep(3.0)
        # Close what stands between the player and the level (the get-ready panel's Go).
        for _ in range(3):
            go = tap_control(b, lambda c: c["text"].strip().lower() in ("go", "go!", "start"))
            if not go:
                break
            time.sleep(0.5)
        level = run.shot(b, "web-level1")
        before = (status(b) or {}).get("player")
        # The joystick is the left part of the screen: a drag forwards, held for a second.
        b.touch("touchStart", [(200, 520, 7)])
        for step in range(1, 11):
            b.touch("touchMove", [(200, 520 - 8 * step, 7)])
            time.sleep(0.1)
        time.sleep(1.0)
        joystick = run.shot(b, "web-level1-touch")
        b.touch("touchEnd", [])
        after = (status(b) or {}).get("player")
        moved = before and after and sum((a - c) ** 2 for a, c in zip(before, after)) ** 0.5
        run.check(bool(moved) and moved > 0.3, f"a touch drag on the joystick moves the player ({before} -> {after}; {joystick})")

        difficulty = b.evaluate("window.nightward.pref('difficultyLevel')")
        unlocked = b.evaluate("window.nightward.pref('bOOlleVEl0UNLOCkedbOOl')")
        b.wait_for("window.nightward.syncs > 0", 30, "the store's first write-back")
        b.reload()
        b.wait_for("window.nightward && window.nightward.state === 'running' && window.nightward.inFrameLoop", 120,
                   "the game after the reload")
        time.sleep(1.0)
        run.check(b.evaluate("window.nightward.pref('difficultyLevel')") == difficulty and difficulty != "",
                  f"the chosen mode is still stored after a reload ({difficulty!r})")
        run.check(b.evaluate("window.nightward.pref('bOOlleVEl0UNLOCkedbOOl')") == unlocked,
                  f"the level progress is still stored after a reload ({unlocked!r})")
        print(f"     screenshots: {menu} {level} {joystick}", flush=True)
    finally:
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
