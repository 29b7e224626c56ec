// The page around the game: it keeps the saved progress in the browser's IndexedDB (the store's
// folder /store is mounted there and written back after each frame that wrote to it), starts the
// game with the arguments of the address (?args=--headless%20--script%20...), shows the loading
// progress, and exposes what tests and tools read: window.nightward.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const progress = document.getElementById("progress");
  const page = {
    state: "loading",   // loading, running, exited, failed
    exitStatus: null,
    log: [],
    loadStarted: performance.now(),
    firstFrameAt: null,
    status() { return page.state === "running" ? JSON.parse(Module.ccall("nightward_status", "string", [], [])) : null; },
    pref(name) { return page.state === "running" ? Module.ccall("nightward_pref", "string", ["string"], [name]) : null; },
    syncs: 0,
    syncing: false,
    syncAgain: false,
  };
  window.nightward = page;

  function line(text, isError) {
    page.log.push(text);
    if (page.log.length > 2000) page.log.shift();
    (isError ? console.warn : console.log)(text);
  }

  function fail(text) {
    page.state = "failed";
    const box = document.getElementById("error");
    box.textContent = text;
    box.style.display = "flex";
    line(text, true);
  }

  // One write-back at a time; a commit during one asks for another after it.
  function syncStore() {
    if (page.syncing) { page.syncAgain = true; return; }
    page.syncing = true;
    FS.syncfs(false, (err) => {
      page.syncing = false;
      page.syncs++;
      if (err) line("nightward: cannot write the saved progress to the browser's storage: " + err, true);
      if (page.syncAgain) { page.syncAgain = false; syncStore(); }
    });
  }

  function args() {
    const query = new URLSearchParams(location.search);
    if (query.has("args")) return query.get("args").split(/\s+/).filter((a) => a.length > 0);
    return ["--prefs", "/store/prefs.sqlite3"];
  }

  window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => line(text, false),
    printErr: (text) => line(text, true),
    setStatus: (text) => { if (text) progress.textContent = text; },
    preRun: [() => {
      FS.mkdir("/store");
      FS.mount(IDBFS, {}, "/store");
      Module.addRunDependency("store");
      FS.syncfs(true, (err) => {
        if (err) line("nightward: the browser's storage could not be read, so this run starts fresh: " + err, true);
        Module.removeRunDependency("store");
      });
    }],
    // Called by the store after each frame's commit (engine/os/web).
    nightwardStoreWritten: syncStore,
    nightwardFirstFrame: () => {
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
      document.getElementById("loading").style.display = "none";
    },
    onRuntimeInitialized: () => {
      page.state = "running";
      let status;
      try {
        status = Module.callMain(args());
      } catch (e) {
        // Once the frames are handed to the browser, main leaves by a trap that keeps its objects
        // (engine/os/web/Browser.cpp); anything else is a real failure.
        if (!page.inFrameLoop) fail("Nightward stopped: " + e);
        return;
      }
      // A headless run returns here with its status; the window's frames go on from the
      // browser's animation frames instead.
      if (status !== undefined && page.state === "running" && !page.inFrameLoop) {
        page.state = "exited";
        page.exitStatus = status;
        document.getElementById("loading").style.display = "none";
      }
    },
    onAbort: (what) => fail("Nightward stopped: " + what),
  };

  // A tab put away may be closed without another frame: what is written so far goes to storage now.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && page.state === "running") syncStore();
  });
  // Keys the game uses must not scroll the page or leave it.
  window.addEventListener("keydown", (e) => {
    if (["Space", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", "Backspace"].includes(e.code)) e.preventDefault();
  }, { passive: false });
  // On a phone, ask for the sideways screen once the game is full screen after the first tap.
  canvas.addEventListener("touchend", () => {
    if (screen.orientation && screen.orientation.lock && document.fullscreenElement) {
      screen.orientation.lock("landscape").catch(() => {});
    }
  }, { passive: true });
  if (!window.WebAssembly) fail("This browser cannot run WebAssembly, which Nightward needs.");
})();
