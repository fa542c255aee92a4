// The browser build's budgets, measured in headless Chromium against a local server (scripts/test-web
// --bench): the first frame after opening the page, and the page's CPU while the table stands still.
//   node bench.js   (the page at $TABLORA_WEB_URL)
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const BASE = process.env.TABLORA_WEB_URL || "http://127.0.0.1:8791/";

(async () => {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const firsts = [];
  let idle = null;
  let musicIdle = null;
  for (let round = 0; round < 3; ++round) {
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-bench-"));
    const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true, userDataDir });
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
                         userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    // The second load of a profile is the player's usual start: the files come from the HTTP cache.
    await page.goto(BASE + "index.html?nosw");
    await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
    await page.reload();
    await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.tabloraFirstFrame));
    if (round === 0) {
      const run = async (line) => {
        const r = await page.evaluate((l) => window.tablora.run(l), line);
        if (r !== "ok") throw new Error(line + ": " + r);
      };
      const measure = async () => {
        await new Promise((r) => setTimeout(r, 3000)); // the scene settles, the sound device closes
        const before = await page.metrics();
        const t0 = Date.now();
        await new Promise((r) => setTimeout(r, 10000));
        const after = await page.metrics();
        return (after.TaskDuration - before.TaskDuration) / ((Date.now() - t0) / 1000);
      };
      for (const line of ["wait 1", "click /TermCanvas/term/checkTerm", "click /TermCanvas/term/checkCondition", "wait 0.3",
                          "click /TermCanvas/term/ok_btn", "wait 2"])
        await run(line);
      musicIdle = await measure(); // the table's music plays on: the browser mixes it on the main thread
      for (const line of ["click top/menu_btn", "wait 0.3", "click popups/setting/sndon", "wait 0.3",
                          "click popups/setting/closebtn", "wait 1"])
        await run(line);
      idle = await measure();
    }
    await browser.close();
  }
  firsts.sort((a, b) => a - b);
  const median = firsts[Math.floor(firsts.length / 2)];
  console.log(`first frame: median ${median.toFixed(0)} ms after navigation (budget 1500 ms), runs ${firsts.map((f) => f.toFixed(0)).join(", ")}`);
  console.log(`idle, sound off: ${(100 * idle).toFixed(2)} % of a core on the page's main thread (budget 1 %)`);
  console.log(`idle, the table's music playing: ${(100 * musicIdle).toFixed(2)} % (SDL's audio callback runs there)`);
  process.exitCode = median < 1500 && idle < 0.01 ? 0 : 1;
})();
