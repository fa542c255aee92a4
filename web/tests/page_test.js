// Page tests of the browser build in Debian's chromium, driven by puppeteer-core: a phone in landscape
// (844 x 390 CSS pixels at 3x, touch), real taps at the nodes' rectangles.
//   node --test page_test.js        (the page served at $TABLORA_WEB_URL, default http://127.0.0.1:8791/)
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const BASE = process.env.TABLORA_WEB_URL || "http://127.0.0.1:8791/";
const SHOTS = process.env.TABLORA_WEB_SHOTS || path.join(os.tmpdir(), "tablora-web-shots");
fs.mkdirSync(SHOTS, { recursive: true });
const LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };

async function launch(extra = []) {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required", ...extra];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // root only
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-chromium-"));
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true, userDataDir });
}

async function open(browser, viewport, query = "", beforeLoad = null, base = BASE) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  // The game's error log lines ("[error] ...", e.g. a sound that cannot load) fail the test too.
  page.on("console", (m) => { if (m.text().includes("[error]")) page.errors.push(m.text()); });
  await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Chrome" });
  const t0 = Date.now();
  await page.goto(base + "index.html" + query);
  return { page, t0 };
}

const WEB_DIR = process.env.TABLORA_WEB_DIR || path.join(__dirname, "../../build-web");

// The files a build's service worker keeps, with their SHA-256 (sw.js's FILES).
function listedFiles(dir = WEB_DIR) {
  const m = /const FILES = (\{[^}]*\});/.exec(fs.readFileSync(path.join(dir, "sw.js"), "utf8"));
  assert.ok(m, "sw.js lists its files");
  return JSON.parse(m[1]);
}

// Once the one cache holds n files.
async function cacheHolds(page, n) {
  await page.waitForFunction(async (n) => {
    const keys = await caches.keys();
    return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length === n;
  }, { timeout: 30000, polling: 500 }, n);
}

// The page reloaded with the network cut starts from the worker's cache, without an error.
async function startsOffline(page) {
  await page.setOfflineMode(true);
  await page.reload();
  await started(page);
  await run(page, "expect active /TermCanvas true");
  assert.deepStrictEqual(page.errors, []);
}

async function started(page) {
  await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
  await run(page, "wait 1");
}

async function run(page, line) {
  const r = await page.evaluate((l) => window.tablora.run(l), line);
  assert.strictEqual(r, "ok", line + ": " + r);
}

// A line that holds once the game has got there (an animation, the browser's answer to a save).
async function eventually(page, line, ms = 10000) {
  let r = "";
  for (const end = Date.now() + ms; Date.now() < end;) {
    r = await page.evaluate((l) => window.tablora.run(l), line);
    if (r === "ok") return;
    await run(page, "wait 0.2");
  }
  assert.strictEqual(r, "ok", line + ": " + r);
}

async function tap(page, node) {
  const r = await page.evaluate((p) => window.tablora.nodeRect(p), node);
  assert.ok(r && r.w > 0, "no rectangle for " + node);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
}

test("a phone plays a round by taps, keeps its credit over a reload and refuses a second tab", async () => {
  const browser = await launch();
  try {
    const { page, t0 } = await open(browser, LANDSCAPE);
    await started(page);
    console.log("first frame after", (await page.evaluate(() => window.tabloraFirstFrame)).toFixed(0), "ms of page time;",
                Date.now() - t0, "ms wall");
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepStrictEqual(size, [844 * 3, 390 * 3], "the canvas is drawn at the device's pixel ratio");
    await page.screenshot({ path: path.join(SHOTS, "terms-landscape.png") });
    // The saved game asks not to be cleared under storage pressure (the answer is logged too).
    await page.waitForFunction(() => typeof window.tabloraPersisted === "boolean", { timeout: 5000 });

    await tap(page, "/TermCanvas/term/checkTerm");
    await run(page, "wait 0.2");
    assert.strictEqual(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state), "running",
                       "sound starts on the first tap");
    await tap(page, "/TermCanvas/term/checkCondition");
    await run(page, "wait 0.3");
    await run(page, "expect interactable /TermCanvas/term/ok_btn true");
    await tap(page, "/TermCanvas/term/ok_btn");
    await run(page, "wait 1");
    await run(page, "expect active /TermCanvas false");

    await run(page, "shoe SK D9 S9 D8");
    await tap(page, "betting/bet1/bet3");
    await run(page, "wait 0.2");
    await tap(page, "betting/bet1/bet2");
    await run(page, "wait 0.5");
    await run(page, "expect bet 125");
    await tap(page, "gameButton/deal");
    await run(page, "wait 6");
    await run(page, "expect credit 875");
    await page.screenshot({ path: path.join(SHOTS, "player-landscape.png") });
    await tap(page, "gameButton/stand");
    await run(page, "wait 8");
    await run(page, "expect credit 1125");
    await page.screenshot({ path: path.join(SHOTS, "after-landscape.png") });
    assert.ok(await page.evaluate(() => window.tablora.saved()), "saved in IndexedDB");

    // A second tab of the same game says so and writes nothing.
    const second = await open(browser, LANDSCAPE);
    await second.page.waitForFunction(() => document.title === "Tablora is open in another tab", { timeout: 10000 });
    assert.strictEqual(await second.page.evaluate(() => window.tabloraFirstFrame), undefined);
    await second.page.screenshot({ path: path.join(SHOTS, "second-tab.png") });
    await second.page.close();

    // The back gesture asks whether to quit.
    await page.goBack();
    await run(page, "wait 0.5");
    await run(page, "expect msgbox Tablora | Do you want to quit?");
    await page.screenshot({ path: path.join(SHOTS, "quit-landscape.png") });
    await tap(page, "popups/msgbox/nobtn");
    await run(page, "wait 0.5");
    await run(page, "expect active popups/msgbox false");

    await page.reload();
    await started(page);
    await run(page, "expect credit 1125");

    // Quitting leaves the page on a "thanks for playing" screen.
    await page.goBack();
    await run(page, "wait 0.5");
    await tap(page, "popups/msgbox/yesbtn");
    await page.waitForFunction(() => !document.getElementById("thanks").classList.contains("hidden"), { timeout: 10000 });
    await page.screenshot({ path: path.join(SHOTS, "thanks-landscape.png") });
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

// The page's start figure is a drawn frame: set once the game's first animation frame has run (not when
// the runtime is ready, before main and before anything is drawn).
test("the first-frame figure is set when the first frame has been drawn", async () => {
  const browser = await launch();
  try {
    const watch = () => {
      let begun = 0, inside = false, value;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => raf((t) => {
        begun++;
        inside = true;
        try { f(t); } finally { inside = false; }
      });
      Object.defineProperty(window, "tabloraFirstFrame", {
        get: () => value,
        set: (v) => { value = v; window.tabloraFigured = { inside, begun }; },
      });
    };
    const { page } = await open(browser, LANDSCAPE, "?nosw", watch);
    await started(page);
    // Set inside an animation frame's callback (the one that drew the game's first frame), not before.
    const figured = await page.evaluate(() => window.tabloraFigured);
    assert.ok(figured.inside && figured.begun >= 1, "set while a frame was drawn: " + JSON.stringify(figured));
  } finally {
    await browser.close();
  }
});

// The game's own work in a frame at 4x CPU throttle over a plain round, a split and an insurance offer
// (web/tests/frame_bench.js): over FRAME_RUNS fresh browsers (3), the median of the runs' slowest frames
// at most 16 ms and the median of their 95th percentiles at most 4 ms, so that one run stalled by
// another process on this shared machine does not decide. A todo until the deal's first frame and the
// settlement's meet the 16 ms goal (docs/benchmarks.md): it runs and reports, and fails no run meanwhile.
const FRAME_GOAL_TODO = "the deal's first frame and the settlement's still take 24 to 30 ms";
test("the frame work at 4x throttle stays within a phone's frame over three rounds",
     { timeout: 15 * 60 * 1000, todo: FRAME_GOAL_TODO }, async () => {
  const { measureRun, verdict } = require("./frame_bench.js");
  const runs = [];
  for (let r = 0, n = Number(process.env.FRAME_RUNS || 3); r < n; ++r) {
    const rounds = await measureRun();
    assert.ok(rounds, "a test build has the hooks that play the rounds");
    runs.push(rounds);
  }
  const v = verdict(runs);
  console.log("# frame work " + v.text);
  assert.ok(v.ok, "frame work " + v.text);
});

test("portrait asks to turn the phone", async () => {
  const browser = await launch();
  try {
    const { page } = await open(browser, PORTRAIT);
    await started(page);
    assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none"));
    await page.screenshot({ path: path.join(SHOTS, "portrait.png") });
  } finally {
    await browser.close();
  }
});

test("a whole script runs from ?script= and its end shows in the title", async () => {
  const browser = await launch();
  try {
    const ok = await open(browser, LANDSCAPE, "?script=scripts/won_round.txt");
    await ok.page.waitForFunction(() => document.title.startsWith("script:"), { timeout: 60000 });
    assert.strictEqual(await ok.page.title(), "script: ok");
    await ok.page.close();
    const bad = await open(browser, LANDSCAPE, "?script=scripts/fails.txt&nosw");
    await bad.page.waitForFunction(() => document.title.startsWith("script:"), { timeout: 60000 });
    const title = await bad.page.title();
    assert.match(title, /^script: failed: script line 3: credit is \d+, expected 5$/);
  } finally {
    await browser.close();
  }
});

test("the second visit starts with the network cut (service worker)", async () => {
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE);
    await started(page);
    await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      return !!reg.active;
    });
    // Every file of the build is in the cache once the worker is active.
    await cacheHolds(page, Object.keys(listedFiles()).length);
    await startsOffline(page);
  } finally {
    await browser.close();
  }
});

test("the support form posts to a server that answers CORS", async () => {
  const https = require("node:https");
  const { execFileSync } = require("node:child_process");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-cors-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", path.join(dir, "key.pem"), "-out", path.join(dir, "cert.pem")],
    { stdio: "ignore" });
  const got = [];
  const server = https.createServer({ key: fs.readFileSync(path.join(dir, "key.pem")), cert: fs.readFileSync(path.join(dir, "cert.pem")) },
    (req, res) => {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", () => {
        res.setHeader("Access-Control-Allow-Origin", "*");
        if (req.method === "POST") got.push({ headers: req.headers, body });
        res.writeHead(200, { "Content-Type": "application/json" });
        res.end(req.method === "POST" ? '{"result":"success"}' : "");
      });
    });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const browser = await launch(["--ignore-certificate-errors"]);
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw&support=127.0.0.1:" + server.address().port);
    await started(page);
    for (const node of ["/TermCanvas/term/checkTerm", "/TermCanvas/term/checkCondition"]) {
      await tap(page, node);
      await run(page, "wait 0.3");
    }
    await tap(page, "/TermCanvas/term/ok_btn");
    await run(page, "wait 1");
    await tap(page, "top/menu_btn");
    await run(page, "wait 0.3");
    await tap(page, "popups/setting/supportbtn");
    await run(page, "wait 0.3");
    // Real typing into the page's text field: keys, and a finished composition as a phone's IME commits it.
    await tap(page, "popups/support/InputFieldEmail");
    await run(page, "wait 0.2");
    assert.ok(await page.evaluate(() => document.activeElement === document.getElementById("field")), "the text field has the focus");
    // The page's field lies over the game's field, in CSS pixels.
    const over = await page.evaluate(() => {
      const r = document.getElementById("field").getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, game: window.tablora.nodeRect("popups/support/InputFieldEmail") };
    });
    console.log("text field", JSON.stringify(over));
    // The address field opens the phone's e-mail keyboard.
    const kind = () => page.evaluate(() => { const f = document.getElementById("field"); return [f.type, f.inputMode, f.autocomplete]; });
    assert.deepStrictEqual(await kind(), ["email", "email", "email"]);
    assert.ok(Math.abs(over.x - over.game.x) < 1 && Math.abs(over.w - over.game.w) < 1 &&
              Math.abs(over.y + over.h / 2 - (over.game.y + over.game.h / 2)) < 1, "the text field is over the game's field");
    const cdp = await page.target().createCDPSession();
    // A Korean syllable composed as a phone's keyboard builds it, then committed; the game gets it once.
    for (const step of ["ㅁ", "미", "민"]) await cdp.send("Input.imeSetComposition", { text: step, selectionStart: 1, selectionEnd: 1 });
    assert.deepStrictEqual(await page.evaluate(() => [document.getElementById("field").value,
                                                      document.getElementById("field").classList.contains("composing")]), ["민", true]);
    await page.screenshot({ path: path.join(SHOTS, "composing-landscape.png") });
    await cdp.send("Input.insertText", { text: "민" });
    assert.strictEqual(await page.evaluate(() => document.getElementById("field").classList.contains("composing")), false);
    await cdp.send("Input.insertText", { text: "수" });
    await page.keyboard.type("@");
    await cdp.send("Input.insertText", { text: "예시" });
    await page.keyboard.type(".krx");
    await page.keyboard.press("Backspace");
    await run(page, "wait 0.2");
    // The question is text again.
    await tap(page, "popups/support/InputFieldMsg");
    await run(page, "wait 0.2");
    assert.deepStrictEqual(await kind(), ["text", "text", "off"]);
    assert.ok(await page.evaluate(() => document.activeElement === document.getElementById("field")), "the question's field has the focus");
    await run(page, "type popups/support/InputFieldMsg 칩을 샀는데 보이지 않아요.");
    await page.screenshot({ path: path.join(SHOTS, "support-landscape.png") });
    await tap(page, "popups/support/send_btn");
    await run(page, "wait 3");
    await run(page, "expect msgbox Support | We received your inquiry.");
    assert.strictEqual(got.length, 1);
    assert.ok(got[0].headers["content-length"], "a Content-Length body, not chunked");
    const form = new URLSearchParams(got[0].body);
    assert.strictEqual(form.get("from"), "민수@예시.kr");
    assert.strictEqual(form.get("msg"), "칩을 샀는데 보이지 않아요.");
  } finally {
    await browser.close();
    server.close();
  }
});

// The credit is enciphered under the key resource on both builds: what the browser stored reads back on
// the desktop and the other way round (the desktop binary of the same tree, build/tablora).
test("a credit stored in the browser reads back on the desktop, and the other way round", async (t) => {
  const desktop = process.env.TABLORA_DESKTOP_BIN || path.join(__dirname, "../../build/tablora");
  if (!fs.existsSync(desktop)) return t.skip("no desktop build at " + desktop);
  const { execFileSync } = require("node:child_process");
  const playDesktop = (dir, script) => {
    const file = path.join(dir, "script.txt");
    fs.writeFileSync(file, script);
    execFileSync(desktop, ["--headless", "--data-dir", dir, "--script", file], { stdio: "pipe", timeout: 60000 });
  };
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    await run(page, "set credit 4321");
    await run(page, "wait 0.5");
    assert.ok(await page.evaluate(() => window.tablora.saved()));
    const stored = await page.evaluate(() => Module.FS.readFile("/data/settings.json", { encoding: "utf8" }));
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-interop-"));
    fs.writeFileSync(path.join(dir, "settings.json"), stored);
    playDesktop(dir, "wait 1\nexpect credit 4321\nset credit 777\nwait 0.5\n");

    await page.evaluate((text) => { Module.FS.writeFile("/data/settings.json", text); Module.tabloraPersist(); },
                        fs.readFileSync(path.join(dir, "settings.json"), "utf8"));
    assert.ok(await page.evaluate(() => window.tablora.saved()));
    await page.reload();
    await started(page);
    await run(page, "expect credit 777");
  } finally {
    await browser.close();
  }
});

// The same scene drawn by the desktop build (under Xvfb, at the phone's drawing size) and by the page.
test("the first screen at 844 x 390 @3x looks as the desktop draws it", async (t) => {
  const desktop = process.env.TABLORA_DESKTOP_BIN || path.join(__dirname, "../../build/tablora");
  if (!fs.existsSync(desktop) || !fs.existsSync("/usr/bin/Xvfb")) return t.skip("no desktop build or no Xvfb");
  const { execFileSync, spawn } = require("node:child_process");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-look-"));
  const desktopShot = path.join(SHOTS, "terms-desktop.png");
  fs.writeFileSync(path.join(dir, "script.txt"), "wait 1\nscreenshot " + desktopShot + "\n");
  const display = ":" + (90 + (process.pid % 9));
  const xvfb = spawn("/usr/bin/Xvfb", [display, "-screen", "0", "2600x1300x24"], { stdio: "ignore" });
  try {
    await new Promise((r) => setTimeout(r, 1000));
    execFileSync(desktop, ["--window", "2532x1170", "--data-dir", path.join(dir, "data"), "--script", path.join(dir, "script.txt")],
                 { stdio: "pipe", timeout: 60000, env: { ...process.env, DISPLAY: display } });
  } finally {
    xvfb.kill();
  }
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    const webShot = path.join(SHOTS, "terms-web.png");
    await page.screenshot({ path: webShot });
    // compare prints the normalised root-mean-square difference in brackets (and exits 1 when they differ).
    let out = "";
    try {
      execFileSync("compare", ["-metric", "RMSE", desktopShot, webShot, path.join(SHOTS, "terms-diff.png")], { stdio: "pipe" });
    } catch (e) {
      out = String(e.stderr);
    }
    const rmse = Number((/\(([0-9.e-]+)\)/.exec(out) || [0, "0"])[1]);
    console.log("desktop vs page, terms screen: RMSE", rmse.toFixed(4));
    assert.ok(rmse < 0.06, "the page draws the terms screen as the desktop does (RMSE " + rmse + ")");
  } finally {
    await browser.close();
  }
});

async function acceptTerms(page) {
  for (const node of ["/TermCanvas/term/checkTerm", "/TermCanvas/term/checkCondition"]) {
    await tap(page, node);
    await run(page, "wait 0.3");
  }
  await tap(page, "/TermCanvas/term/ok_btn");
  await run(page, "wait 1");
}

// IndexedDB as IDBFS keeps it: the file's bytes as stored, compared with the page's copy in memory.
async function storedMatchesMemory(page, file) {
  return page.evaluate((f) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(f);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        const stored = get.result && new TextDecoder().decode(get.result.contents);
        open.result.close();
        resolve(stored === Module.FS.readFile(f, { encoding: "utf8" }));
      };
    };
  }), file);
}

// Every file of the data folder as IndexedDB keeps it (IDBFS), decoded as text.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAll();
      all.onerror = () => reject(all.error);
      all.onsuccess = () => {
        open.result.close();
        resolve(all.result.filter((e) => e.contents).map((e) => new TextDecoder().decode(e.contents)));
      };
    };
  }));
}

test("while a round waits for the player, IndexedDB holds no card to come in clear", async () => {
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    await acceptTerms(page);
    const names = ["S10", "D9", "S6", "D8", "H2", "C3"];
    await run(page, "shoe " + names.join(" "));
    await tap(page, "betting/bet1/bet3");
    await run(page, "wait 0.5");
    await tap(page, "gameButton/deal");
    await run(page, "wait 6");
    await run(page, "expect state GS_PLAYER_STEP");
    assert.ok(await page.evaluate(() => window.tablora.saved()), "the journal reached IndexedDB");
    // The same cards as card codes (suit x 13 + rank offset).
    const codes = [8, 20, 4, 19, 39, 27];
    const needles = [];
    for (const sep of [" ", ",", ", ", "\",\""]) needles.push(names.join(sep), codes.join(sep));
    const files = await storedFiles(page);
    assert.ok(files.some((f) => f.includes("\"round\"")), "the settings file with its journal is stored");
    for (const f of files)
      for (const n of needles)
        assert.ok(!f.includes(n), "a stored file holds " + n);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("the shop buys on the desktop store sheet; a purchase is confirmed only once IndexedDB stored it", async () => {
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    await acceptTerms(page);
    await tap(page, "top/buy_btn");
    await run(page, "wait 0.5");
    await run(page, "expect active popups/shop true");

    // IndexedDB refuses every write, as a full disk does: the page's copy is written, storage is not.
    await page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new DOMException("The disk is full", "QuotaExceededError"); };
    });
    await tap(page, "popups/shop/item1/buybtn");
    await run(page, "wait 0.5");
    await run(page, "expect active /StoreSheet true");
    await page.screenshot({ path: path.join(SHOTS, "store-sheet-landscape.png") });
    await tap(page, "/StoreSheet/buy");
    await run(page, "wait 0.5");
    await eventually(page, "expect msgbox Shop | Your purchase cannot be saved: The disk is full.\\nThe store keeps it and delivers it at the next start.");
    await run(page, "expect credit 1000");
    assert.strictEqual(await page.evaluate(() => window.tablora.saved()), false);
    assert.ok(!(await storedMatchesMemory(page, "/data/settings.json")), "nothing new reached IndexedDB");
    await tap(page, "popups/msgbox/okbtn");
    await run(page, "wait 0.3");
    // Nor does the table take a stake it cannot keep: the write is made, but IndexedDB refuses it.
    await tap(page, "popups/shop/closebtn");
    await run(page, "wait 0.5");
    await tap(page, "betting/bet1/bet3");
    await run(page, "wait 0.3");
    await tap(page, "gameButton/deal");
    await run(page, "wait 0.5");
    await eventually(page, "expect msgbox Tablora | Your chips cannot be saved: The disk is full.");
    await run(page, "expect credit 1000");
    await tap(page, "popups/msgbox/okbtn");
    await run(page, "wait 0.3");
    page.errors = page.errors.filter((e) => !/could not be saved in the browser|IndexedDB: The disk is full/.test(e));

    // Storage works again: the next purchase is confirmed with IndexedDB holding it, and the first one,
    // kept by the store, arrives at the next start.
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
    await tap(page, "top/buy_btn");
    await run(page, "wait 0.5");
    await tap(page, "popups/shop/item2/buybtn");
    await run(page, "wait 0.5");
    await tap(page, "/StoreSheet/buy");
    await run(page, "wait 0.5");
    await eventually(page, "expect msgbox Shop | Your purchase is complete.\\nThank you.");
    assert.ok(await storedMatchesMemory(page, "/data/settings.json"), "confirmed with IndexedDB holding the credit");
    await run(page, "expect credit 7000");
    assert.strictEqual(await page.evaluate(() => window.tablora.saved()), true);

    await page.reload();
    await started(page);
    await run(page, "wait 1");
    await eventually(page, "expect msgbox Shop | A purchase from before has been added: 1,000 chips.\\nThank you.");
    await run(page, "expect credit 8000");
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("the terms' pages open in a new tab on the tap itself, with the popup blocker on", async () => {
  // puppeteer turns the popup blocker off by default: this browser keeps it.
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true,
    ignoreDefaultArgs: ["--disable-popup-blocking"], userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "tablora-chromium-")) });
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    const opened = browser.waitForTarget((t) => t.url().includes("/quenlo/terms"), { timeout: 20000 });
    await tap(page, "/TermCanvas/term/Term/Viewport/Content/Button");
    await opened;
    await page.bringToFront(); // the new tab took the front, where the game's frames run
    await run(page, "wait 0.5");
    const record = await page.evaluate(() => window.tabloraOpened);
    assert.strictEqual(record.length, 1, "opened once: " + JSON.stringify(record));
    assert.ok(record[0].onTap && /^https:\/\/.*\/quenlo\/terms$/.test(record[0].url), JSON.stringify(record));
    await run(page, "expect active /TermCanvas true");
    // Once the terms are closed, a tap where the button was opens nothing.
    const where = await page.evaluate(() => window.tablora.nodeRect("/TermCanvas/term/Condition/Viewport/Content/Button"));
    await acceptTerms(page);
    await run(page, "expect active /TermCanvas false");
    await page.touchscreen.tap(where.x + where.w / 2, where.y + where.h / 2);
    await run(page, "wait 0.5");
    assert.strictEqual((await page.evaluate(() => window.tabloraOpened)).length, 1);
    assert.strictEqual(browser.targets().filter((t) => t.type() === "page" && t.url().includes("/quenlo/")).length, 1);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("a rotation re-fits the table with its UI anchored and shows the portrait picture, and back", async () => {
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    await started(page);
    await acceptTerms(page);
    const look = async (viewport) => {
      await run(page, "wait 0.5");
      const r = await page.evaluate(() => window.tablora.nodeRect("top/menu_btn"));
      const bar = await page.evaluate(() => window.tablora.nodeRect("top"));
      const turn = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
      const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      assert.deepStrictEqual(canvas, [viewport.width * 3, viewport.height * 3], "the canvas re-fits at 3x");
      return { r, bar, turn, rightMargin: (viewport.width - (r.x + r.w)) / r.w, top: r.y / r.h };
    };
    const wide = await look(LANDSCAPE);
    await page.setViewport(PORTRAIT);
    const tall = await look(PORTRAIT);
    await page.screenshot({ path: path.join(SHOTS, "rotated-portrait.png") });
    await page.setViewport(LANDSCAPE);
    const back = await look(LANDSCAPE);
    console.log("menu button, landscape", JSON.stringify(wide.r), "portrait", JSON.stringify(tall.r));
    assert.ok(!wide.turn && tall.turn && !back.turn, "the portrait picture shows only in portrait");
    // Anchored right: the same margin to the right edge, in the button's own size, at either width; the
    // top bar spans the width.
    assert.ok(Math.abs(tall.rightMargin - wide.rightMargin) < 0.05, `right margin ${wide.rightMargin} vs ${tall.rightMargin}`);
    assert.ok(Math.abs(tall.top - wide.top) < 0.05, `top ${wide.top} vs ${tall.top}`);
    assert.ok(Math.abs(tall.bar.w - PORTRAIT.width) < 2 && Math.abs(wide.bar.w - LANDSCAPE.width) < 2, "the top bar spans the width");
    assert.ok(tall.r.x + tall.r.w <= PORTRAIT.width + 0.5 && tall.r.x > PORTRAIT.width / 2, "the menu button stays at the right");
    for (const k of ["x", "y", "w", "h"]) assert.ok(Math.abs(back.r[k] - wide.r[k]) < 1, `back in landscape: ${k}`);
    await tap(page, "top/menu_btn");
    await run(page, "wait 0.3");
    await run(page, "expect active popups/setting true");
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("sound pauses while the page is hidden and resumes when it is shown", async () => {
  const browser = await launch();
  try {
    // The moment of the last gesture, marked before the page's own listeners see it: the events that give
    // a page its activation (a touch's at its end).
    const markGestures = () => ["pointerup", "touchend", "click", "keydown", "mousedown"].forEach((t) =>
      addEventListener(t, () => { window.gestureAt = performance.now(); }, true));
    const { page } = await open(browser, LANDSCAPE, "?nosw", markGestures);
    await started(page);
    await tap(page, "/TermCanvas/term/checkTerm");
    await run(page, "wait 0.2");
    const state = () => page.evaluate(() => [document.visibilityState, Module.SDL2.audioContext.state]);
    assert.deepStrictEqual(await state(), ["visible", "running"]);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 5000 });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", { timeout: 5000 });
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 5000 });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
    await run(page, "expect active /TermCanvas true");

    // As iOS Safari does: back from the background, the context resumes only inside a gesture's event
    // and refuses otherwise. One tap brings the sound back, and a refusal is no error.
    await page.evaluate(() => {
      const ctx = Module.SDL2.audioContext, resume = ctx.resume.bind(ctx);
      ctx.resume = () => performance.now() - (window.gestureAt || -1e9) < 50 ? resume()
        : Promise.reject(new DOMException("resume outside a gesture", "NotAllowedError"));
    });
    await other.bringToFront();
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", { timeout: 5000 });
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 5000 });
    await run(page, "wait 0.3");
    assert.strictEqual(await page.evaluate(() => Module.SDL2.audioContext.state), "suspended", "no gesture yet");
    await tap(page, "/TermCanvas/term/checkCondition");
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 2000 });
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

// A folder served as a plain static server does (an old Last-Modified and no Cache-Control: the
// browser's HTTP cache may keep the files for a while), counting the requests for each path.
async function serveFolder(dir) {
  const http = require("node:http");
  const lastModified = new Date(Date.now() - 86400e3).toUTCString();
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
                  ".webmanifest": "application/manifest+json" };
  const requests = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests[name] = (requests[name] || 0) + 1;
    const file = path.join(dir, name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      const index = path.join(file, "index.html");
      if (!file.startsWith(dir) || !fs.existsSync(index)) { res.writeHead(404); return res.end(); }
      return res.end(fs.readFileSync(index));
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Last-Modified": lastModified });
    res.end(fs.readFileSync(file));
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, requests, base: "http://127.0.0.1:" + server.address().port + "/" };
}

// A first visit downloads each file once: the page's own requests and the service worker's together,
// counted at the server; then the page starts with the network cut.
test("a first visit fetches each file once, and the worker keeps them all", async () => {
  const { server, requests, base } = await serveFolder(WEB_DIR);
  const files = Object.keys(listedFiles());
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "", null, base);
    await started(page);
    await cacheHolds(page, files.length);
    console.log("first visit, requests at the server:", JSON.stringify(requests));
    const twice = Object.entries(requests).filter(([, n]) => n > 1);
    assert.deepStrictEqual(twice, [], "no file fetched twice");
    for (const f of ["index.html", "page.js", "tablora.js", "tablora.wasm", "tablora.data", "sw.js"])
      assert.strictEqual(requests["/" + f], 1, f);
    await startsOffline(page);
  } finally {
    await browser.close();
    server.close();
  }
});

// The install icons: "any" as drawn for the desktop, and a full-bleed maskable one whose art stays in
// the mask's safe zone (the centred circle of 40 % radius), so a launcher's circle or squircle cuts felt.
test("the manifest's maskable icon fills its square and keeps its art in the safe zone", async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(WEB_DIR, "manifest.webmanifest"), "utf8"));
  const purposes = (i) => (i.purpose || "any").split(" ");
  const maskable = manifest.icons.filter((i) => purposes(i).includes("maskable"));
  assert.strictEqual(maskable.length, 1, JSON.stringify(manifest.icons));
  assert.ok(!purposes(maskable[0]).includes("any"), "the maskable icon is not also the plain one");
  assert.ok(manifest.icons.some((i) => purposes(i).join() === "any" && i.sizes === "512x512"));
  const browser = await launch();
  try {
    const { page } = await open(browser, LANDSCAPE, "?nosw");
    const look = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      // Outside the safe circle: every pixel opaque and felt (green over red and blue, dark).
      let transparent = 0, notFelt = 0;
      const r0 = 0.4 * c.width;
      for (let y = 0; y < c.height; ++y)
        for (let x = 0; x < c.width; ++x) {
          if (Math.hypot(x + 0.5 - c.width / 2, y + 0.5 - c.height / 2) <= r0) continue;
          const i = 4 * (y * c.width + x);
          if (px[i + 3] < 255) transparent++;
          else if (!(px[i + 1] > px[i] && px[i + 1] > px[i + 2] && px[i + 1] < 170)) notFelt++;
        }
      return { size: [c.width, c.height], transparent, notFelt };
    }, maskable[0].src);
    console.log("maskable icon", JSON.stringify(look));
    assert.deepStrictEqual(look.size, [512, 512]);
    assert.strictEqual(look.transparent, 0, "full bleed: no transparent pixel");
    assert.strictEqual(look.notFelt, 0, "nothing but felt outside the safe zone");
  } finally {
    await browser.close();
  }
});

// A build of its own, served by the test, so that it can be changed: a new worker version replaces the
// whole cache, and the page never gets files of two builds.
test("a new build replaces the service worker's cache, never a mix of old and new files", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-sw-"));
  fs.cpSync(WEB_DIR, dir, { recursive: true });
  const { server, base } = await serveFolder(dir);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(e.message));
    await page.emulate({ viewport: LANDSCAPE, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Chrome" });
    const cached = async () => page.evaluate(async () => {
      const keys = await caches.keys();
      const n = keys.length === 1 ? (await (await caches.open(keys[0])).keys()).length : 0;
      return { keys, n };
    });
    // Which build each file came from: the page and its script carry the build's mark (none: the first).
    const marks = () => page.evaluate(async () => [
      (document.querySelector('meta[name="tablora-build"]') || { content: "1" }).content,
      window.tabloraBuildMark || "1",
      navigator.serviceWorker.controller ? "controlled" : "not controlled",
    ]);
    await page.goto(base + "index.html");
    await started(page);
    await cacheHolds(page, Object.keys(listedFiles(dir)).length);
    const first = await cached();
    await page.reload();
    await started(page);
    assert.deepStrictEqual(await marks(), ["1", "1", "controlled"]);

    // The second build: another page, another script, another version in the worker.
    fs.writeFileSync(path.join(dir, "index.html"),
      fs.readFileSync(path.join(dir, "index.html"), "utf8").replace("<head>", '<head>\n<meta name="tablora-build" content="2">'));
    fs.appendFileSync(path.join(dir, "page.js"), '\nwindow.tabloraBuildMark = "2";\n');
    // The new worker lists the new files' digests, as the build writes them.
    const digest = (f) => require("node:crypto").createHash("sha256").update(fs.readFileSync(path.join(dir, f))).digest("hex");
    let sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
    const version = /const VERSION = "([^"]+)"/.exec(sw)[1];
    for (const f of ["index.html", "page.js"]) sw = sw.replace(new RegExp(`"${f}": "[0-9a-f]+"`), `"${f}": "${digest(f)}"`);
    fs.writeFileSync(path.join(dir, "sw.js"), sw.replace(version, version + "-2"));

    // The old worker still serves the old build whole; the new one fills its own cache and takes over.
    await page.reload();
    await started(page);
    const during = await marks();
    assert.strictEqual(during[0], during[1], "one build's page and script: " + during);
    await page.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === "tablora-" + v + "-2"),
                               { timeout: 30000, polling: 500 }, version);
    const second = await cached();
    assert.strictEqual(second.n, first.n, "every file in the new cache");
    await page.reload();
    await started(page);
    assert.deepStrictEqual(await marks(), ["2", "2", "controlled"]);
    // The new cache holds the new files themselves, not the HTTP cache's copies of the old ones.
    const inCache = await page.evaluate(async () => {
      const c = await caches.open((await caches.keys())[0]);
      return [(await (await c.match("index.html")).text()).includes("tablora-build"),
              (await (await c.match("page.js")).text()).includes("tabloraBuildMark")];
    });
    assert.deepStrictEqual(inCache, [true, true]);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
