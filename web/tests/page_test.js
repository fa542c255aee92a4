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

async function open(browser, viewport, query = "") {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  // The game's error log lines ("[error] ...", e.g. a sound that cannot load) fail the test too.
  page.on("console", (m) => { if (m.text().includes("[error]")) page.errors.push(m.text()); });
  await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Chrome" });
  const t0 = Date.now();
  await page.goto(BASE + "index.html" + query);
  return { page, t0 };
}

async function started(page) {
  await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
  await run(page, "wait 1");
}

async function run(page, line) {
  const r = await page.evaluate((l) => window.tablora.run(l), line);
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
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      if (keys.length !== 1) return false;
      const c = await caches.open(keys[0]);
      return (await c.keys()).length >= 8;
    }, { timeout: 30000, polling: 500 });
    await page.setOfflineMode(true);
    await page.reload();
    await started(page);
    await run(page, "expect active /TermCanvas true");
    assert.deepStrictEqual(page.errors, []);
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
    const cdp = await page.target().createCDPSession();
    await cdp.send("Input.insertText", { text: "민수" });
    await page.keyboard.type("@");
    await cdp.send("Input.insertText", { text: "예시" });
    await page.keyboard.type(".krx");
    await page.keyboard.press("Backspace");
    await run(page, "wait 0.2");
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
