const puppeteer = require("puppeteer-core");
(async () => {
  const args = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true });
  const page = await browser.newPage();
  page.on("console", (m) => console.log("console:", m.text()));
  page.on("pageerror", (e) => console.log("pageerror:", e.message));
  await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true }, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  await page.goto(process.argv[2] || "http://127.0.0.1:8791/index.html?nosw");
  await new Promise((r) => setTimeout(r, 8000));
  await page.screenshot({ path: "/tmp/web-shot2.png" });
  await browser.close();
})();
