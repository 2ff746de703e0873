// The browser build in Debian's headless Chromium, driven like a player: the home screen, Play,
// the matchmaking and the match, steering by keys and by the on-screen joystick, the pause, the
// page hidden and shown, the result, and the profile kept across a reload.
//
//   node tests/web/browser.mjs [--figures | --only desktop|phone|record|fetch|nowebgl]
//   (tests/web/run does the set-up checks)
//
// GYRO_TEST_SHOTS=DIR keeps screenshots of home, the match and the result per viewport.
// --figures measures instead: the time to the home screen and the frame times of a 10-gyro match.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const shots = process.env.GYRO_TEST_SHOTS || "";
const CANVAS = { w: 1080, h: 1920 };
const MINUTE = 60_000;

function serve() {
  const server = spawn("python3", [path.join(root, "scripts/web-serve"), "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`web-serve exited (${code})`)));
    server.stdout.on("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
  });
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.GYRO_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Only root needs the sandbox off; playwright then passes --no-sandbox.
    chromiumSandbox: process.geteuid() !== 0,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required"],
  });
}

// The page's view of the game (see gyro_status in apps/web_main.cpp).
const probe = () => {
  window.gyroStatus = () => {
    if (window.gyroError) throw new Error("page: " + window.gyroError);
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(Module.UTF8ToString(Module._gyro_status()));
  };
};

class Game {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.log = [];
    page.on("console", (m) => this.log.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => this.log.push(`pageerror: ${e.message}`));
    page.on("response", (r) => { if (r.status() >= 400) this.log.push(`http: ${r.status()} ${r.url()}`); });
  }
  status() { return this.page.evaluate(() => window.gyroStatus()); }
  // Waits until `expr` (over the status `s`) holds; returns that status.
  async until(expr, what, timeout = 2 * MINUTE) {
    try {
      const handle = await this.page.waitForFunction(
        (e) => { const s = window.gyroStatus(); return s && new Function("s", "return " + e)(s) ? s : false; },
        expr, { polling: 100, timeout });
      return await handle.jsonValue();
    } catch (e) {
      const last = await this.status().catch(() => null);
      throw new Error(`${this.name}: ${what} did not happen (${expr})\n  last status: ${JSON.stringify(last)}\n` +
                      `  ${e.message.split("\n")[0]}\n  page log:\n    ${this.log.slice(-25).join("\n    ")}`);
    }
  }
  async canvasBox() { return this.page.locator("#canvas").boundingBox(); }
  // A point given in canvas pixels, in page coordinates.
  async toPage(x, y) {
    const b = await this.canvasBox();
    return { x: b.x + (x * b.width) / CANVAS.w, y: b.y + (y * b.height) / CANVAS.h };
  }
  async buttonCentre(name) {
    const s = await this.status();
    const r = s.buttons[name];
    assert.ok(r, `${this.name}: no ${name} button on screen ${s.screen}`);
    return this.toPage((r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  }
  async press(name, touch) {
    const p = await this.buttonCentre(name);
    if (touch) await this.page.touchscreen.tap(p.x, p.y);
    else await this.page.mouse.click(p.x, p.y);
  }
  async shot(label) {
    const png = await this.page.screenshot();
    if (shots) fs.writeFileSync(path.join(shots, `web-${this.name}-${label}.png`), png);
    return decodePng(png);
  }
}

async function openGame(browser, url, viewport, touch) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  await context.addInitScript(probe);
  const page = await context.newPage();
  const game = new Game(page, `${viewport.width}x${viewport.height}`);
  await page.goto(url);
  return { context, page, game };
}

// Touch-drags from `from` by `by` (page pixels) and holds there; returns the release.
async function touchDrag(page, from, by) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= 4; i++)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point({ x: from.x + (by.x * i) / 4, y: from.y + (by.y * i) / 4 }) });
  return () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function playThrough(browser, url, viewport, touch) {
  const { context, page, game } = await openGame(browser, url, viewport, touch);
  const name = game.name;
  try {
    let s = await game.until("s.home && s.buttons.play", "the home screen");
    // A first start greets the player with the day's login reward over home: close it by its OK.
    await game.until("s.buttons.momentOk", "the first start's login reward");
    await game.press("momentOk", touch);
    s = await game.until("s.home && s.buttons.play && !s.buttons.momentOk && s.moments == 0", "the home screen, free");
    assert.equal(s.level, 1, `${name}: a fresh profile starts at level 1`);

    // The canvas: the largest 9:16 box inside the viewport, centred.
    const box = await game.canvasBox();
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `${name}: canvas ${box.width}x${box.height} is not 9:16`);
    assert.ok(box.width <= viewport.width + 0.5 && box.height <= viewport.height + 0.5, `${name}: canvas overflows`);
    assert.ok(viewport.width - box.width < 2 || viewport.height - box.height < 2, `${name}: canvas does not fill the viewport`);
    assert.ok(Math.abs(box.x + box.width / 2 - viewport.width / 2) < 1.5, `${name}: canvas not centred`);

    // The Play button's face, left of its glyph and caption, is the orange of the primary buttons.
    const home = await game.shot("home");
    const r = s.buttons.play;
    const face = await game.toPage(r[0] + (r[2] - r[0]) * 0.05, r[1] + (r[3] - r[1]) * 0.45);
    const [red, green, blue] = home.pixel(Math.round(face.x), Math.round(face.y));
    assert.ok(red > 200 && red > blue + 120, `${name}: the Play button is not orange at its place (${red},${green},${blue})`);

    if (touch) {
      // The browser's own gestures do nothing over the game: no pinch zoom, no scroll.
      const cdp = await page.context().newCDPSession(page);
      const mid = await game.toPage(CANVAS.w / 2, CANVAS.h * 0.45);
      await cdp.send("Input.synthesizePinchGesture", { x: mid.x, y: mid.y, scaleFactor: 2.5, relativeSpeed: 800 });
      await cdp.send("Input.synthesizeScrollGesture", { x: mid.x, y: mid.y, yDistance: 300, speed: 2000 });
      const view = await page.evaluate(() => ({ scale: visualViewport.scale, top: scrollY + visualViewport.offsetTop }));
      assert.deepEqual(view, { scale: 1, top: 0 }, `${name}: the page zoomed or scrolled`);
    }
    await game.press("play", touch);
    await game.until("s.screen == 'matchmaking'", "the matchmaking after Play");
    s = await game.until("s.gameplay && s.screen == 'gameplay' && s.gyrosLeft >= 2", "the match");

    // Steering: the keys move the steering axes; the on-screen joystick (a touch-drag on a
    // phone, a mouse drag elsewhere) steers the player's gyro.
    await page.keyboard.down("ArrowRight");
    await game.until("s.axis[0] > 0.5", "the steering axis by key");
    await page.keyboard.up("ArrowRight");
    await game.until("Math.abs(s.axis[0]) < 0.1", "the key's release");
    await page.keyboard.down("w");
    await game.until("s.axis[1] > 0.5", "the vertical axis by W");
    await page.keyboard.up("w");
    const centre = await game.toPage(CANVAS.w / 2, CANVAS.h * 0.7);
    let release;
    if (touch) release = await touchDrag(page, centre, { x: 40, y: 0 });
    else {
      await page.mouse.move(centre.x, centre.y);
      await page.mouse.down();
      await page.mouse.move(centre.x + 40, centre.y, { steps: 4 });
      release = () => page.mouse.up();
    }
    s = await game.until("s.axis[0] > 0.3 && s.steer[0] != 0", "steering right with the joystick");
    await game.shot("match");
    await release();

    // Escape pauses and resumes; a hidden page pauses the game until it shows again.
    await page.keyboard.press("Escape");
    await game.until("s.screen == 'pause'", "the pause after Escape");
    await page.keyboard.press("Escape");
    await game.until("s.screen == 'gameplay'", "the match again after a second Escape");
    await setHidden(page, true);
    await game.until("s.paused", "the pause of a hidden page");
    await setHidden(page, false);
    await game.until("!s.paused", "the resume of a shown page");

    // Out of the arena to the right: knocked out, the result.
    await page.keyboard.down("ArrowRight");
    s = await game.until("s.screen == 'result'", "the result after steering out of the arena", 4 * MINUTE);
    await page.keyboard.up("ArrowRight");
    if (s.buttons.skip) {
      await game.press("skip", touch);
      s = await game.until("s.buttons.retry || s.buttons.noThanks", "the end-of-match form");
    }
    await game.shot("result");
    const earned = s.bit;
    if (s.buttons.noThanks) {
      await game.press("noThanks", touch);  // takes the plain reward
      await game.until(`s.bit > ${earned}`, "the match's coins in the profile");
    }

    // Stored in the browser: the same level, experience and coins after a reload.
    const before = await game.until("s.xp > 0", "the match's experience in the profile");
    await page.waitForFunction(() => Module.gyroStorage.synced > 0 && !Module.gyroStorage.pending, null, { polling: 100, timeout: MINUTE });
    await page.reload();
    s = await game.until("s.home", "the home screen after the reload");
    assert.equal(s.level, before.level, `${name}: level after the reload`);
    assert.equal(s.xp, before.xp, `${name}: experience after the reload`);
    assert.equal(s.bit, before.bit, `${name}: coins after the reload`);
    assert.equal(s.crystal, before.crystal, `${name}: crystals after the reload`);
    const errors = game.log.filter((l) => /^error: |pageerror/.test(l));
    assert.deepEqual(errors, [], `${name}: errors in the page's console:\n  ${game.log.join("\n  ")}`);
    console.log(`ok ${name}: home, Play, matchmaking, match, keys${touch ? ", joystick" : ""}, pause, ` +
                `hidden page, result; after the reload level ${s.level} (${s.xp} XP), ${s.bit} Bit, ${s.crystal} Crystal`);
  } finally {
    await context.close();
  }
}

// An unreadable stored record is kept aside and the game starts with a new profile.
async function unreadableRecord(browser, url) {
  const { context, page, game } = await openGame(browser, url, { width: 540, height: 960 }, false);
  try {
    await game.until("s.home", "the home screen");
    await page.evaluate(() => {
      Module.FS.writeFile("/profile/settings.json", '{"_data": "{\\"levelPlayer\\": 7,');
      Module.gyroPersist();
    });
    await page.waitForFunction(() => !Module.gyroStorage.pending, null, { polling: 100, timeout: MINUTE });
    await page.reload();
    const s = await game.until("s.home", "the home screen over an unreadable record");
    assert.equal(s.level, 1, "a new profile after an unreadable record");
    const kept = await page.evaluate(() => Module.FS.readdir("/profile").filter((n) => n.startsWith("settings.json.corrupt-")));
    assert.equal(kept.length, 1, `the unreadable record is kept aside once: ${kept}`);
    const text = await page.evaluate((n) => Module.FS.readFile("/profile/" + n, { encoding: "utf8" }), kept[0]);
    assert.match(text, /levelPlayer/, "the kept record is the unreadable one");
    console.log(`ok unreadable record: kept as ${kept[0]}, new profile at level ${s.level}`);
  } finally {
    await context.close();
  }
}

// Without WebGL 2 the page says so instead of starting.
async function noWebGl(url) {
  const browser = await chromium.launch({
    executablePath: process.env.GYRO_CHROMIUM || "/usr/bin/chromium", headless: true,
    chromiumSandbox: process.geteuid() !== 0, args: ["--disable-webgl", "--disable-webgl2"],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 390, height: 844 } });
    await page.goto(url);
    await page.waitForFunction(() => window.gyroError, null, { timeout: MINUTE });
    const text = await page.locator("#message").innerText();
    assert.match(text, /needs WebGL 2/, `the message without WebGL 2: ${text}`);
    assert.ok(await page.locator("#message").isVisible(), "the message is shown");
    console.log("ok without WebGL 2: " + text.split(".")[0]);
  } finally {
    await browser.close();
  }
}

// The fetch backend on its own page: a body, an HTTP error, a body over the limit, a timeout, a
// refused address, a file of the page's file system and an abort.
async function fetchChecks(browser, url) {
  if (!fs.existsSync(path.join(root, "build/web/checks/gyro-fetch-checks.wasm"))) {
    console.log("skipped fetch checks: not built");
    return;
  }
  const context = await browser.newContext();
  const headers = { "Access-Control-Allow-Origin": "*", "Cross-Origin-Resource-Policy": "cross-origin" };
  await context.route("**/checks/ok", (r) => r.fulfill({ status: 200, body: "hello from the server", headers }));
  await context.route("**/checks/missing", (r) => r.fulfill({ status: 404, body: "gone", headers }));
  await context.route("**/checks/big", (r) => r.fulfill({ status: 200, body: "x".repeat(5000), headers }));
  await context.route("**/checks/slow", () => {});  // never answered
  try {
    const page = await context.newPage();
    await page.goto(url + "checks/");
    await page.waitForFunction(() => window.gyroFetchChecks && window.gyroFetchChecks.finished, null, { timeout: MINUTE });
    const c = await page.evaluate(() => window.gyroFetchChecks);
    const cases = [
      ["ok", { done: true, status: 200, text: "hello from the server", error: "", callback: true }],
      ["missing", { done: true, status: 404, text: "gone", error: "HTTP 404", callback: true }],
      ["tooBig", { done: true, status: 0, text: "", error: "the body is larger than 1000 bytes", callback: true }],
      ["slow", { done: true, status: 0, text: "", error: "timed out", callback: true }],
      ["scheme", { done: true, status: 0, text: "", error: "unsupported address (only http, https and files)", callback: true }],
      ["file", { done: true, status: 0, text: "a file of the page's own file system\n", error: "", callback: true }],
      ["aborted", { done: true, status: 0, text: "", error: "aborted", callback: true }],
    ];
    for (const [name, want] of cases) assert.deepEqual(c[name], want, `fetch check ${name}`);
    console.log(`ok fetch: ${cases.map(([n]) => n).join(", ")}`);
  } finally {
    await context.close();
  }
}

// Time to the home screen, then the frame times of a match with 10 gyros (a level-30 profile: the
// last boss level is the stage row with nine rivals).
async function figures(browser, url) {
  const viewport = { width: 540, height: 960 };
  const { context, page, game } = await openGame(browser, url, viewport, false);
  try {
    await game.until("s.home", "the home screen", 3 * MINUTE);
    const homeMs = await page.evaluate(() => performance.now());
    const startedMs = await page.evaluate(() => window.gyroStartedMs);
    await page.evaluate(() => {
      const file = "/profile/settings.json";
      const record = JSON.parse(new TextDecoder().decode(Module.FS.readFile(file)));
      const profile = JSON.parse(record._data);
      profile.levelPlayer = 30;
      record._data = JSON.stringify(profile);
      Module.FS.writeFile(file, JSON.stringify(record));
      Module.gyroPersist();
    });
    await page.waitForFunction(() => !Module.gyroStorage.pending, null, { polling: 100, timeout: MINUTE });
    await page.reload();
    await game.until("s.home && s.level == 30", "the level-30 home screen");
    await game.press("play", false);
    await game.until("s.gameplay && s.gyrosLeft == 10", "a 10-gyro match");
    await page.evaluate(() => Module._gyro_frame_stats(1));
    await page.waitForTimeout(10_000);  // a measurement window, not a test wait
    const stats = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._gyro_frame_stats(0))));
    const s = await game.status();
    console.log(JSON.stringify({ viewport: game.name, page_load_to_home_ms: Math.round(homeMs),
                                 page_load_to_runtime_ms: Math.round(startedMs), gyros: s.gyros, gyros_left: s.gyrosLeft, ...stats }));
  } finally {
    await context.close();
  }
}

const server = await serve();
const browser = await launch();
let failed = false;
try {
  const only = process.argv.includes("--only") ? process.argv[process.argv.indexOf("--only") + 1] : "";
  const groups = {
    desktop: () => playThrough(browser, server.url, { width: 540, height: 960 }, false),
    phone: () => playThrough(browser, server.url, { width: 390, height: 844 }, true),
    record: () => unreadableRecord(browser, server.url),
    fetch: () => fetchChecks(browser, server.url),
    nowebgl: () => noWebGl(server.url),
  };
  if (process.argv.includes("--figures")) await figures(browser, server.url);
  else for (const [name, run] of Object.entries(groups)) if (!only || only === name) await run();
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
