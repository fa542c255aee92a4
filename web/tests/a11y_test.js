// Page tests of what a screen reader gets: a whole round played only through the accessibility tree
// (controls found by role and name through Chromium's accessibility tree, activated by a DOM click as a
// screen reader's double tap does), the table's sentences in the live regions, and calm motion under the
// system's reduced motion.
//   node --test a11y_test.js        (the page served at $TABLORA_WEB_URL, default http://127.0.0.1:8791/)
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

async function launch() {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--force-renderer-accessibility"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // root only
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tablora-chromium-"));
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true, userDataDir });
}

async function open(browser, { reducedMotion = false } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => { if (m.text().includes("[error]")) page.errors.push(m.text()); });
  await page.emulate({ viewport: LANDSCAPE, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Chrome" });
  if (reducedMotion) await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  await page.goto(BASE + "index.html");
  await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
  return page;
}

async function run(page, line) {
  const r = await page.evaluate((l) => window.tablora.run(l), line);
  assert.strictEqual(r, "ok", line + ": " + r);
}

// The accessibility tree's node of that role and name (Chromium's own tree, queried over CDP), as an
// element to click; waits until it is there and, unless `dark` is allowed, not aria-disabled.
async function control(page, role, name, ms = 40000) {
  const end = Date.now() + ms;
  for (;;) {
    const el = await page.$(`aria/${name}[role="${role}"]`);
    if (el) {
      const disabled = await el.evaluate((e) => e.getAttribute("aria-disabled") === "true");
      if (!disabled) return el;
    }
    if (Date.now() > end) assert.fail(`no enabled ${role} "${name}" in the accessibility tree`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A screen reader's double tap: a DOM click on the element it has in focus.
async function activate(page, role, name) {
  const el = await control(page, role, name);
  await el.evaluate((e) => { e.focus(); e.click(); });
  return el;
}

// The terms of a first launch, ticked and accepted through the tree.
async function acceptTerms(page) {
  await activate(page, "checkbox", "I have read and accept the Terms of Service");
  await activate(page, "checkbox", "I have read and accept the Privacy Policy");
  await activate(page, "button", "Accept");
}

// Every sentence the live regions hold, in the order they were said, read from the accessibility tree.
async function spoken(page, role) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const region = nodes.find((n) => n.role && n.role.value === role);
  if (!region) return [];
  const out = [];
  (region.childIds || []).forEach((id) => {
    const p = byId.get(id);
    if (p && p.name && p.name.value) out.push(p.name.value);
    else if (p) (p.childIds || []).forEach((c) => { const t = byId.get(c); if (t && t.name && t.name.value) out.push(t.name.value); });
  });
  return out;
}

async function untilSaid(page, role, text, ms = 40000) {
  const end = Date.now() + ms;
  let said = [];
  while (Date.now() < end) {
    said = await spoken(page, role);
    if (said.some((s) => s.includes(text))) return said;
    await new Promise((r) => setTimeout(r, 150));
  }
  assert.fail(`"${text}" was not said (${role}): ${JSON.stringify(said)}`);
}

test("a whole round played through the accessibility tree, told in the live region", async () => {
  const browser = await launch();
  try {
    const page = await open(browser);
    // The canvas is a picture: the tree holds the game's controls, named.
    const terms = await control(page, "checkbox", "I have read and accept the Terms of Service", 20000);
    assert.ok(await page.evaluate(() => (document.activeElement.dataset.id || "").startsWith("/TermCanvas/")),
              "the terms take the focus as they come up");
    const accept = await page.$('aria/Accept[role="button"]');
    assert.ok(accept && (await accept.evaluate((e) => e.getAttribute("aria-disabled"))) === "true",
              "Accept is dark until both boxes are ticked");
    await terms.evaluate((e) => e.click());
    await activate(page, "checkbox", "I have read and accept the Privacy Policy");
    await page.waitForFunction(() => document.querySelectorAll('#a11y [role="checkbox"][aria-checked="true"]').length === 2,
                               { timeout: 5000 });
    await page.screenshot({ path: path.join(SHOTS, "a11y-terms.png") });
    await activate(page, "button", "Accept");

    // Only the shoe is forced (a test hook); the round itself is played through the tree.
    await run(page, "shoe SK DA H2 D9 C5");
    await activate(page, "button", "Chip 100");
    await activate(page, "button", "Deal");
    const alerts = await untilSaid(page, "alert", "Insure?");
    assert.ok(alerts.some((s) => s.includes("$50")), "the offer says its cost: " + JSON.stringify(alerts));
    await control(page, "button", "No thanks");
    assert.ok(await page.evaluate(() => (document.activeElement.dataset.id || "").startsWith("popups/insurance/")),
              "the insurance question takes the focus");
    await activate(page, "button", "No thanks");
    await page.waitForFunction(() => {
      const id = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.id : "";
      return id && !id.startsWith("popups/");
    }, { timeout: 5000 });
    await activate(page, "button", "Hit, your total 12");
    await control(page, "button", "Hit, your total 17");
    await activate(page, "button", "Stand");
    const said = await untilSaid(page, "log", "Credit 900.");
    assert.deepStrictEqual(said.slice(-4), [
      "You have king of spades and 2 of hearts: 12. The dealer shows ace of diamonds.",
      "You draw 5 of clubs: 17.",
      "The dealer turns 9 of diamonds: 20.",
      "You lose 100. Credit 900.",
    ]);
    await run(page, "expect credit 900");
    // Mirrored elements lie where the game draws their controls.
    const chip = await control(page, "button", "Chip 100");
    const box = await chip.boundingBox();
    const node = await page.evaluate(() => window.tablora.nodeRect("betting/bet1/bet3"));
    assert.ok(Math.abs(box.x - node.x) < 2 && Math.abs(box.y - node.y) < 2 && Math.abs(box.width - node.w) < 2,
              JSON.stringify({ box, node }));
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("the decision drill through the tree and the keys: each verdict said, no chip moved", async () => {
  const browser = await launch();
  try {
    const page = await open(browser);
    await activate(page, "checkbox", "I have read and accept the Terms of Service");
    await activate(page, "checkbox", "I have read and accept the Privacy Policy");
    await activate(page, "button", "Accept");
    await activate(page, "button", "Settings");
    await activate(page, "button", "Decision drill");
    await control(page, "button", "Close the drill");
    assert.ok(await page.evaluate(() => (document.activeElement.dataset.id || "").startsWith("popups/setting/drill/")),
              "the drill has the focus");
    await run(page, "drill C5 H6 D6"); // 11 against a 6 (a test hook); answered through the tree
    await page.waitForFunction(() => {
      const el = document.querySelector('#a11y [data-id="popups/setting/drill/surrender"]');
      return el && el.getAttribute("aria-disabled") === "true";
    }, { timeout: 5000 }); // this table has no surrender: its button is there, dark
    await activate(page, "button", "Stand");
    await untilSaid(page, "log", "Double Down was better by 0.90 of your bet. You have ");
    await run(page, "drill S2 H3 C4 D6");
    await page.keyboard.press("h");
    await untilSaid(page, "log", "Right: Hit. You have ");
    await run(page, "expect text popups/setting/drill/tally Right 1 of 2: hard 1 of 2, soft 0 of 0, pairs 0 of 0");
    await run(page, "expect credit 1000");
    await page.screenshot({ path: path.join(SHOTS, "a11y-drill.png") });
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

// Frames drawn from the tap on Deal until the player may act.
async function dealFrames(page) {
  await run(page, "click /TermCanvas/term/checkTerm");
  await run(page, "click /TermCanvas/term/checkCondition");
  await run(page, "click /TermCanvas/term/ok_btn");
  await run(page, "wait 0.5");
  await run(page, "shoe S10 D7 H9 C9");
  await run(page, "click betting/bet1/bet3");
  await run(page, "wait 1");
  const before = await page.evaluate(() => Module._tablora_present_count());
  await run(page, "click gameButton/deal");
  for (const end = Date.now() + 20000; Date.now() < end;) {
    if ((await page.evaluate(() => window.tablora.run("expect state GS_PLAYER_STEP"))) === "ok") break;
    await new Promise((r) => setTimeout(r, 50));
  }
  await run(page, "expect state GS_PLAYER_STEP");
  return (await page.evaluate(() => Module._tablora_present_count())) - before;
}

test("with reduced motion a deal draws at most half the frames, and the round is the same", async () => {
  const browser = await launch();
  try {
    const normal = await dealFrames(await open(browser));
    await browser.close();
    const calmBrowser = await launch();
    try {
      const page = await open(calmBrowser, { reducedMotion: true });
      const calm = await dealFrames(page);
      console.log("frames drawn for a deal: normal", normal, "reduced motion", calm);
      assert.ok(normal > 20, "a normal deal animates: " + normal);
      assert.ok(calm * 2 <= normal, `reduced motion ${calm} frames against ${normal}`);
      await run(page, "expect bet 100");
      await run(page, "expect credit 900");
      await page.screenshot({ path: path.join(SHOTS, "a11y-calm-deal.png") });
    } finally {
      await calmBrowser.close();
    }
  } finally {
    if (browser.connected) await browser.close();
  }
});

test("the accessibility settings through the tree: four colours and 200 % text, kept over a reload", async () => {
  const browser = await launch();
  try {
    const page = await open(browser);
    await acceptTerms(page);
    await activate(page, "button", "Settings");
    await activate(page, "button", "Accessibility");
    await control(page, "button", "Close accessibility");
    assert.ok(await page.evaluate(() => (document.activeElement.dataset.id || "").startsWith("popups/setting/access/")),
              "the page that came up has the focus");
    await activate(page, "button", "Four-colour deck off");
    await activate(page, "button", "Text size 100 percent");
    await activate(page, "button", "Text size 150 percent");
    await control(page, "button", "Text size 200 percent");
    await control(page, "button", "Four-colour deck on");
    await page.screenshot({ path: path.join(SHOTS, "a11y-settings-844x390.png") });
    await activate(page, "button", "Close accessibility");
    await activate(page, "button", "Close settings");
    await run(page, "shoe SK D9 H2 C8 C3");
    await activate(page, "button", "Chip 100");
    await activate(page, "button", "Deal");
    await activate(page, "button", "Hit, your total 12");
    await control(page, "button", "Hit, your total 15");
    await page.screenshot({ path: path.join(SHOTS, "a11y-four-colours-200-844x390.png") });
    await activate(page, "button", "Stand");
    await untilSaid(page, "log", "Credit");
    await run(page, "wait 8");
    assert.ok(await page.evaluate(() => window.tablora.saved()), "saved in IndexedDB");

    await page.reload();
    await page.waitForFunction(() => window.tabloraFirstFrame !== undefined, { timeout: 30000 });
    await activate(page, "button", "Settings");
    await activate(page, "button", "Accessibility");
    await control(page, "button", "Four-colour deck on");
    await control(page, "button", "Text size 200 percent");
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("the table screen through the tree: picked, read and sat at", async () => {
  const browser = await launch();
  try {
    const page = await open(browser);
    await acceptTerms(page);
    await activate(page, "button", "Table: This table");
    await control(page, "button", "Close tables");
    assert.ok(await page.evaluate(() => (document.activeElement.dataset.id || "").startsWith("popups/tables/")),
              "the screen that came up has the focus");
    await control(page, "button", "One deck, change");
    await activate(page, "button", "Six-deck shoe");
    await activate(page, "button", "Six decks, change");
    await control(page, "button", "Eight decks, change");
    await control(page, "button", "Late surrender, change");
    await page.screenshot({ path: path.join(SHOTS, "a11y-tables-844x390.png") });
    await activate(page, "button", "Sit down");
    await control(page, "button", "Table: Eight-deck shoe"); // six-deck shoe, eight decks: the named table
    await run(page, "expect active popups/tables false");
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
