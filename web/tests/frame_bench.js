// The game's own work in each animation frame (the time inside the browser's callback, recorded by the
// page in window.tabloraFrameWork) with the CPU throttled 4x, as on a mid-range phone, over a plain
// round, a split, an insurance offer and four decisions of the decision drill, played by the page's test
// hooks (a test build). Goals: no frame over 16 ms, the 95th percentile at most 4 ms.
// Each run is a fresh browser. On a shared machine one run now and then takes a stall of another
// process for a slow frame, so the verdict is over the runs: the median of the runs' slowest frames at
// most 16 ms and the median of their 95th percentiles at most 4 ms (with 3 runs: two of them meet each
// goal).
//   node frame_bench.js   (the page at $TABLORA_WEB_URL; FRAME_RUNS=N runs, 3 by default)
//   BENCH=1 scripts/test-web runs it after bench.js; the page test holds the page to the same verdict.
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const BASE = process.env.TABLORA_WEB_URL || "http://127.0.0.1:8791/";
const GOAL_MAX_MS = 16;
const GOAL_P95_MS = 4;

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

// The three rounds, each from a still table after the terms.
const ROUNDS = {
  plain: ["shoe SK D9 S9 D8", "click betting/bet1/bet3", "wait 0.5", "click gameButton/deal", "wait 6",
          "expect state GS_PLAYER_STEP", "click gameButton/stand", "wait 8", "expect state GS_IDLE"],
  split: ["shoe S8 D9 H8 D7 SK C10 D10", "click gameButton/rebet", "wait 0.5", "click gameButton/dealregame", "wait 6",
          "expect state GS_PLAYER_STEP", "click gameButton/split", "wait 3", "click gameButton/stand", "wait 3",
          "click gameButton/stand", "wait 11", "expect state GS_IDLE"],
  insurance: ["shoe S9 DA S8 D7", "click gameButton/rebet", "wait 0.5", "click gameButton/dealregame", "wait 7",
              "expect active popups/insurance true", "click popups/insurance/no_btn", "wait 1",
              "expect state GS_PLAYER_STEP", "click gameButton/stand", "wait 8", "expect state GS_IDLE"],
  // The decision drill: its first decision dealt and valued on the tap that opens it, each next one on a
  // frame of its own while a hand is shown.
  drill: ["click top/menu_btn", "wait 0.5", "click popups/setting/drillbtn", "wait 1", "click popups/setting/drill/stand",
          "wait 1", "click popups/setting/drill/hit", "wait 1", "click popups/setting/drill/stand", "wait 1",
          "click popups/setting/drill/hit", "wait 1", "click popups/setting/drill/closebtn",
          "click popups/setting/closebtn", "wait 0.5"],
};

async function launch() {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-frames-"));
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true, userDataDir });
}

// Plays the rounds on a page already started past nothing; returns each round's frame times (ms).
async function measureRounds(page) {
  const run = async (line) => {
    const r = await page.evaluate((l) => window.tablora.run(l), line);
    if (r !== "ok") throw new Error(line + ": " + r);
  };
  for (const line of ["wait 1", "click /TermCanvas/term/checkTerm", "click /TermCanvas/term/checkCondition", "wait 0.3",
                      "click /TermCanvas/term/ok_btn", "wait 2"])
    await run(line);
  const cdp = await page.target().createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const rounds = {};
  try {
    for (const [name, lines] of Object.entries(ROUNDS)) {
      const from = await page.evaluate(() => window.tabloraFrameWork.count);
      for (const line of lines) await run(line);
      rounds[name] = await page.evaluate((n) => {
        const w = window.tabloraFrameWork;
        return Array.from({ length: w.count - n }, (_, i) => w.ms[(n + i) & 65535]);
      }, from);
    }
  } finally {
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  }
  return rounds;
}

function summary(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  return { frames: ms.length, median: percentile(sorted, 50), p95: percentile(sorted, 95), max: sorted[sorted.length - 1],
           over16: ms.filter((x) => x > GOAL_MAX_MS).length, slowest: [...ms].map((x, i) => [x, i]).sort((a, b) => b[0] - a[0]).slice(0, 5) };
}

const line = (name, s) => `${name}: ${s.frames} frames, median ${s.median.toFixed(2)} ms, 95th percentile ${s.p95.toFixed(2)} ms, ` +
  `max ${s.max.toFixed(1)} ms, ${s.over16} over ${GOAL_MAX_MS} ms; slowest (ms @ frame) ` +
  s.slowest.map(([x, i]) => `${x.toFixed(1)}@${i}`).join(" ");

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];

// One run in a fresh browser: each round's frame times (ms); null for a release build (no test hooks).
async function measureRun() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
                         userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.goto(BASE + "index.html?nosw");
    await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
    if (!(await page.evaluate(() => !!window.Module._tablora_run_line))) return null;
    return await measureRounds(page);
  } finally {
    await browser.close();
  }
}

// The verdict over runs (each a measureRun's rounds): the median over the runs of each run's slowest
// frame and of its 95th percentile, all rounds together, against the goals.
function verdict(runs) {
  const all = runs.map((rounds) => summary(Object.values(rounds).flat()));
  const max = median(all.map((s) => s.max)), p95 = median(all.map((s) => s.p95));
  return { max, p95, ok: max <= GOAL_MAX_MS && p95 <= GOAL_P95_MS,
           text: `over ${runs.length} runs: median slowest frame ${max.toFixed(1)} ms (goal ${GOAL_MAX_MS}), ` +
                 `median 95th percentile ${p95.toFixed(2)} ms (goal ${GOAL_P95_MS}); runs' slowest ` +
                 all.map((s) => s.max.toFixed(1)).join(", ") + " ms" };
}

async function main() {
  const runs = [];
  for (let r = 0, n = Number(process.env.FRAME_RUNS || 3); r < n; ++r) {
    const rounds = await measureRun();
    if (!rounds) {
      console.log("frame work: not measured (a release build has no test hooks)");
      return;
    }
    runs.push(rounds);
    console.log(`run ${r + 1}, CPU throttled 4x:`);
    for (const [name, ms] of Object.entries(rounds)) console.log("  " + line(name, summary(ms)));
    console.log("  " + line("all rounds", summary(Object.values(rounds).flat())));
  }
  const v = verdict(runs);
  console.log(`frame work ${v.ok ? "meets" : "misses"} the goals ${v.text}`);
  process.exitCode = v.ok ? 0 : 1;
}

module.exports = { measureRun, measureRounds, summary, verdict, GOAL_MAX_MS, GOAL_P95_MS };
if (require.main === module) main();
