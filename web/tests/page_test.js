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

async function launch() {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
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
    await tap(page, "popups/msgbox/nobtn").catch(() => {});

    await page.reload();
    await started(page);
    await run(page, "expect credit 1125");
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
