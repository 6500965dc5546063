#!/usr/bin/env python3
"""Plays the web build's tutorial by touch in headless Chromium at a phone's viewport.

The page is served from 127.0.0.1; Chromium is driven over its DevTools protocol on a pipe
(Python's standard library only). The test taps the purchase button twice, drags the second
piece onto the first, drags the merged piece to the guest, and reads the game's state through
the page's dump after each step. Then it closes the page the moment a purchase has been saved,
opens it again and finds the purchase; reloads and finds the whole progress. Screenshots go to
--screenshots.

    tests/web/browser_test.py --site build/web/site --screenshots docs/screenshots
"""
import argparse
import base64
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

VIEWPORT = {"width": 393, "height": 852, "deviceScaleFactor": 2.75, "mobile": True}


class TestFailure(Exception):
    pass


class DevTools:
    """DevTools protocol over --remote-debugging-pipe: NUL-separated JSON on fds 3 and 4."""

    def __init__(self, chromium, flags):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def wire_pipes():
            # Moved out of the way first: either end may itself be 3 or 4.
            read_end, write_end = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self.process = subprocess.Popen(
            [chromium, *flags, "--remote-debugging-pipe", "about:blank"],
            pass_fds=(3, 4), preexec_fn=wire_pipes,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        threading.Thread(target=self._drain_stderr, daemon=True).start()

    def _drain_stderr(self):
        for line in self.process.stderr:
            if os.environ.get("SNACKBOARD_BROWSER_LOG"):
                sys.stderr.write("chromium: " + line.decode(errors="replace"))

    def _read_message(self, deadline, method):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TestFailure("the browser did not answer %s in time" % method)
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise TestFailure("the browser closed its pipe (exit code %s)" % self.process.poll())
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        except BrokenPipeError:
            raise TestFailure("the browser is gone (exit code %s)" % self.process.poll()) from None
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline, method)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise TestFailure("%s failed: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._event(answer)

    def _event(self, event):
        # The page's console and its errors: the last lines are shown when a step fails.
        params = event.get("params", {})
        if event.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params.get("args", []))
            line = "page %s: %s" % (params.get("type"), text)
        elif event.get("method") == "Runtime.exceptionThrown":
            line = "page exception: %s" % params.get("exceptionDetails", {}).get("exception", {}).get("description")
        else:
            return
        self.events = (self.events + [line])[-40:]
        if os.environ.get("SNACKBOARD_BROWSER_LOG"):
            print(line, file=sys.stderr)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (TestFailure, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Page:
    def __init__(self, tools, url):
        self.tools = tools
        target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.target_id = target
        self.session = tools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", VIEWPORT)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Page.navigate", {"url": url})

    def call(self, method, params=None, timeout=30):
        return self.tools.call(method, params, self.session, timeout)

    def eval(self, expression):
        try:
            result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        except TestFailure as error:
            if "navigated" in str(error):
                return None  # asked while a reload replaced the page; the caller asks again
            raise
        if "exceptionDetails" in result:
            raise TestFailure("page script failed: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(0.1)
        raise TestFailure("timed out waiting for " + what)

    def dump(self):
        return self.eval("window.snackboardDump && window.snackboardDump()")

    def wait_dump(self, check, what, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.dump()
            if state and check(state):
                return state
            time.sleep(0.1)
        raise TestFailure("timed out waiting for %s; last state: %s" % (what, json.dumps(self.dump())[:2000]))

    def target(self, name):
        point = self.eval("window.snackboardTarget(%s)" % json.dumps(name))
        if not point or "error" in point:
            raise TestFailure("target %s: %s" % (name, point and point.get("error")))
        return point

    def touch(self, kind, point):
        points = [] if kind == "touchEnd" else [{"x": point["x"], "y": point["y"], "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, name):
        point = self.target(name)
        self.touch("touchStart", point)
        time.sleep(0.08)
        self.touch("touchEnd", point)

    def drag(self, source, destination, steps=12):
        start, end = self.target(source), self.target(destination)
        self.touch("touchStart", start)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            t = i / steps
            self.touch("touchMove", {"x": start["x"] + (end["x"] - start["x"]) * t,
                                     "y": start["y"] + (end["y"] - start["y"]) * t})
            time.sleep(0.03)
        time.sleep(0.25)  # the game's physics sees the piece over its target before the drop
        self.touch("touchEnd", end)

    def screenshot(self, path):
        # Headless Chromium now and then misses the frame a capture waits for, or is between two
        # documents on a loaded machine; a later try asks anew. The pictures are for people: one
        # that cannot be taken is said, and the checks go on.
        data = None
        for attempt in range(6):
            try:
                data = self.call("Page.captureScreenshot", {"format": "png"}, timeout=10)["data"]
                break
            except TestFailure as error:
                if attempt == 5:
                    print("browser test: screenshot %s not taken: %s" % (path, error))
                    return
                time.sleep(0.5)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print("browser test: screenshot", path)

    def close(self):
        self.tools.call("Target.closeTarget", {"targetId": self.target_id})


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def browser_flags(profile):
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-quic", "--user-data-dir=" + profile,
             "--autoplay-policy=user-gesture-required", "--hide-scrollbars", "--mute-audio"]
    # Chromium refuses to start as root with its sandbox on; nobody else gives that up.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def find_chromium(given):
    for candidate in [given, os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"]:
        if candidate and shutil.which(candidate):
            return shutil.which(candidate)
    raise TestFailure("no chromium found (install Debian's chromium or pass --chromium)")


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def play_tutorial(page, shots):
    state = page.wait_dump(lambda s: s["tutorial"]["pointer"] is not None, "the purchase pointer", timeout=90)
    page.screenshot(os.path.join(shots, "web_tutorial_pointer.png"))
    coins = state["coin"]
    sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
    page.wait_for(sound, "the sound device", timeout=10)
    # A phone's browser holds sound until the first touch; headless Chromium does not, so the
    # test holds it as a phone would and the tap must bring it back.
    page.eval("Module.SDL2.audioContext.suspend()")
    page.wait_for("(%s) === 'suspended'" % sound, "the sound held back", timeout=10)
    page.tap("purchase")
    page.wait_dump(lambda s: s["purchase"]["tutorialClickCount"] == 1, "the first purchase")
    # Browsers hold sound back until a touch; the first one starts it.
    page.wait_for("(%s) === 'running'" % sound, "the sound after the first tap", timeout=10)
    page.tap("purchase")
    state = page.wait_dump(lambda s: len(s["pieces"]) >= 2 and s["tutorial"]["ghosts"], "two pieces and the merge ghost")
    first, second = state["pieces"][0], state["pieces"][1]
    check(first[2:] == second[2:], "the two purchases differ: %s" % state["pieces"])
    page.screenshot(os.path.join(shots, "web_two_pieces.png"))
    a, b = "%d,%d" % (first[0], first[1]), "%d,%d" % (second[0], second[1])
    page.drag(b, a)
    state = page.wait_dump(lambda s: len(s["pieces"]) == 1 and s["pieces"][0][3] == first[3] + 1, "the merge")
    merged = state["pieces"][0]
    page.screenshot(os.path.join(shots, "web_merged.png"))
    page.drag("%d,%d" % (merged[0], merged[1]), "guest")
    state = page.wait_dump(lambda s: s["isGameReady"] and s["coin"] > coins, "the feed and the guest's coins", timeout=40)
    page.screenshot(os.path.join(shots, "web_fed.png"))
    return state


def buy(page, pieces):
    """Taps the purchase button until a new piece is on the board (the kitchen may be cooling down)."""
    for _ in range(20):
        page.tap("purchase")
        try:
            return page.wait_dump(lambda s: len(s["pieces"]) > pieces, "the bought piece", timeout=1.5)
        except TestFailure:
            continue
    raise TestFailure("no piece came from the kitchen")


def table_host_cases(tools, args):
    """The tables through the browser's fetch: from a host that has them (and they are cached),
    and from one that answers 404 (the packaged tables play, nothing is cached)."""
    passed = 0
    for tables_path, served in (("tables/", True), ("missing/", False)):
        site = tempfile.mkdtemp(prefix="snackboard-site-")
        try:
            for name in os.listdir(args.site):
                if name not in ("snackboard.data", "snackboard-data.js"):
                    os.symlink(os.path.abspath(os.path.join(args.site, name)), os.path.join(site, name))
            shutil.copytree(args.tables, os.path.join(site, "tables"))
            handler = functools.partial(QuietHandler, directory=site)
            server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            base = "http://127.0.0.1:%d/" % server.server_address[1]
            stage = os.path.join(site, "stage")
            shutil.copytree(args.stage, stage, symlinks=True)
            with open(os.path.join(stage, "settings.json"), encoding="utf-8") as f:
                settings = json.load(f)
            settings["config_url"] = base + tables_path
            with open(os.path.join(stage, "settings.json"), "w", encoding="utf-8") as f:
                json.dump(settings, f)
            subprocess.run([sys.executable, args.packager, os.path.join(site, "snackboard.data"), "--preload",
                            stage + "@/assets", "--js-output=" + os.path.join(site, "snackboard-data.js")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            page = Page(tools, base + "index.html")
            page.wait_dump(lambda s: s["time"] > 1, "the game with tables from %s" % tables_path, timeout=90)
            cached = page.eval("JSON.stringify(FS.readdir('/data/download').filter(n => n.endsWith('.csv')).sort())")
            cached = json.loads(cached or "[]")
            if served:
                wanted = sorted(n for n in os.listdir(args.tables) if n.endswith(".csv"))
                check(cached == wanted, "tables cached from the host: %s, wanted %s" % (cached, wanted))
                text = page.eval("FS.readFile('/data/download/food_info.csv', {encoding: 'utf8'})")
                with open(os.path.join(args.tables, "food_info.csv"), encoding="utf-8") as f:
                    check(text == f.read(), "the cached food table is not the host's")
                print("browser test: the six tables came from the host through the browser and were cached")
            else:
                check(cached == [], "a host that answers 404 left tables in the cache: %s" % cached)
                check(any("404" in line for line in tools.events), "no log line tells of the 404")
                print("browser test: a host answering 404 left the packaged tables playing")
            passed += 1
            page.close()
            server.shutdown()
        finally:
            shutil.rmtree(site, ignore_errors=True)
    return passed


def wait_saved(page, what):
    """Waits until the game's writes have reached IndexedDB."""
    page.wait_for("(() => { const s = window.snackboardStorage(); return s && s.writes > 0 && !s.busy; })()", what)


def run(args):
    chromium = find_chromium(args.chromium)
    os.makedirs(args.screenshots, exist_ok=True)
    handler = functools.partial(QuietHandler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="snackboard-browser-")
    tools = DevTools(chromium, browser_flags(profile))
    passed = failed = 0
    try:
        # A new player plays the tutorial by touch.
        page = Page(tools, url)
        state = play_tutorial(page, args.screenshots)
        check(state["tutorial"]["pointer"] is None and not state["tutorial"]["ghosts"], "the tutorial still shows")
        coins, exp = state["coin"], state["exp"]
        print("browser test: tutorial played by touch: coin %s, level %s, exp %s" % (coins, state["level"], exp))
        passed += 1

        # A reload finds the progress.
        wait_saved(page, "the tutorial's save")
        page.call("Page.reload")
        state = page.wait_dump(lambda s: s["time"] > 2, "the game after a reload", timeout=90)
        check(state["coin"] == coins and state["exp"] == exp, "after the reload: coin %s exp %s, wanted %s %s" %
              (state["coin"], state["exp"], coins, exp))
        check(state["tutorial"]["pointer"] is None and state["isGameReady"],
              "the tutorial came back after the reload: %s" % state["tutorial"])
        page.screenshot(os.path.join(args.screenshots, "web_after_reload.png"))
        print("browser test: progress kept across a reload")
        passed += 1

        # A purchase, and the page closed as soon as its save is in IndexedDB. The write-back follows
        # the save, not a timer: it must land within a few seconds even on a slow machine, and the
        # page is closed the moment it has (a tab closed while the write is under way may lose it).
        # The board and the write-backs are read together: a free piece from the kitchen may have
        # come (and been written back) since the last dump.
        now = json.loads(page.eval("JSON.stringify({writes: window.snackboardStorage().writes, "
                                   "pieces: window.snackboardDump().pieces.length})"))
        bought = buy(page, now["pieces"])
        closing = json.loads(page.wait_for(
            "(() => { const s = window.snackboardStorage(); const d = window.snackboardDump();"
            " return s.writes > %d && !s.busy && JSON.stringify(d); })()" % now["writes"],
            "the purchase's write-back to IndexedDB", timeout=5))
        page.close()
        check(len(closing["pieces"]) >= len(bought["pieces"]), "the purchase was gone before the page closed")
        page = Page(tools, url)
        state = page.wait_dump(lambda s: s["time"] > 2, "the game after reopening", timeout=90)
        check(len(state["pieces"]) == len(closing["pieces"]) and state["coin"] == closing["coin"],
              "reopened after a purchase: %d pieces and %s coins, wanted %d and %s" %
              (len(state["pieces"]), state["coin"], len(closing["pieces"]), closing["coin"]))
        print("browser test: a page closed at once after a purchase kept it")
        passed += 1

        if args.stage and args.packager:
            passed += table_host_cases(tools, args)

        # Once loaded, the page starts with its host gone: the service worker serves every file.
        page.wait_for("navigator.serviceWorker.controller !== null", "the offline copy", timeout=30)
        server.shutdown()
        server.server_close()
        page.call("Page.reload")
        state = page.wait_dump(lambda s: s["time"] > 2, "the game with its host gone", timeout=90)
        check(len(state["pieces"]) == len(bought["pieces"]), "offline, the saved board did not come back")
        print("browser test: started offline from the service worker's copy")
        passed += 1
        page.close()
    except TestFailure as error:
        print("browser test: FAILED:", error, file=sys.stderr)
        print("\n".join(tools.events), file=sys.stderr)
        failed += 1
    finally:
        tools.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the folder scripts/web wrote")
    parser.add_argument("--screenshots", default="docs/screenshots")
    parser.add_argument("--chromium", help="the browser to drive (default: chromium on PATH)")
    parser.add_argument("--stage", help="the page's packaged data (build/web/stage/assets): with --packager, "
                        "the tables are also fetched from a host on 127.0.0.1")
    parser.add_argument("--packager", help="emscripten's file_packager.py, to pack --stage with other settings")
    parser.add_argument("--tables", default="tests/fixtures/tables", help="the tables the host serves")
    args = parser.parse_args()
    try:
        return run(args)
    except TestFailure as error:
        print("browser test: FAILED:", error, file=sys.stderr)
        print("0 passed, 1 failed")
        return 1


if __name__ == "__main__":
    sys.exit(main())
