// SPDX-License-Identifier: MIT
// The browser build played in headless Chromium as a phone would play it: a 915x412 landscape
// screen at 2.6 device pixels a pixel, touch only. Through the consent card and the menu to truck
// parking level 1 with taps, won with GAS held (and an arrow held with it: two fingers at once);
// a reload keeps the coins; tilt steers (the device-orientation override); offline, a reload
// still reaches the menu from the service worker's cache; a browser that refuses storage shows
// the saves warning. Prints the budgets it measured (first frame, transfer, frame rate) and
// writes a screenshot of the level. Usage: node play_test.js BUILD_DIR [OUTPUT_DIR]
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { decode, pictureFigures } = require("./png");

const build = path.resolve(process.argv[2] || "build-web");
const out = path.resolve(process.argv[3] || path.join(build, "test-output"));
const here = path.dirname(__filename);
const W = 915, H = 412, SCALE = Number(process.env.RH_WEB_SCALE || 2.6);

let failures = 0;
const say = (...a) => console.log("web:", ...a);
function fail(what) {
  failures++;
  console.log("web: FAILED: " + what);
}

function serve() {
  const server = spawn("python3", [path.join(here, "../../scripts/web_serve.py"), build, "127.0.0.1", "0"],
                       { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, RH_WEB_SERVE_QUIET: "1" } });
  return new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = /serving .* on 127\.0\.0\.1 (\d+)/.exec(text);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (c) => reject(new Error("the server ended: " + c)));
  });
}

// The game on one page, driven and asked through the page's calls.
class Game {
  constructor(page) { this.page = page; }

  async phone() {
    const p = this.page;
    await p.send("Runtime.enable");
    await p.send("Page.enable");
    await p.send("Network.enable");
    await p.send("Emulation.setDeviceMetricsOverride", {
      width: W, height: H, deviceScaleFactor: SCALE, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 },
    });
    await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  }

  async open(url, timeoutMs = 60000) {
    await this.page.send("Page.navigate", { url });
    return this.firstFrame(timeoutMs);
  }

  async reload(timeoutMs = 60000) {
    await this.page.send("Page.reload", { ignoreCache: false });
    await sleep(200);
    return this.firstFrame(timeoutMs);
  }

  // Milliseconds from the start of the page's load to the game's first frame.
  async firstFrame(timeoutMs) {
    const t0 = Date.now();
    while (Date.now() - t0 < timeoutMs) {
      const v = await this.page.eval("window.Module && Module.rhFirstFrameMs").catch(() => undefined);
      if (typeof v === "number") return v;
      await sleep(50);
    }
    throw new Error("no frame within " + timeoutMs / 1000 + " s:\n" + this.page.console.slice(-30).join("\n"));
  }

  call(fn, arg) { return this.page.eval(`Module.ccall(${JSON.stringify(fn)}, "string", ["string"], [${JSON.stringify(arg)}])`); }

  // A scenario check ("active Canvas/X"): "" when it holds, else what was found.
  check(what) { return this.call("rh_web_check", "expect " + what); }

  async expect(what) {
    const r = await this.check(what);
    if (r) throw new Error(`expect ${what}: ${r}`);
  }

  async until(what, seconds) {
    const t0 = Date.now();
    let r = "";
    while (Date.now() - t0 < seconds * 1000) {
      r = await this.check(what);
      if (!r) return (Date.now() - t0) / 1000;
      await sleep(100);
    }
    throw new Error(`until ${what} within ${seconds} s (real time): ${r}`);
  }

  // Where the object is on the screen, in the page's pixels.
  async where(objectPath) {
    const r = await this.call("rh_web_where", objectPath);
    if (!r) throw new Error(objectPath + " is not on screen (" + ((await this.check("active " + objectPath)) || "it is active") + ")");
    const [x, y] = r.split(" ").map(Number);
    // The game draws at the screen's density or below it (fewer pixels while frames are slow).
    const k = await this.page.eval("(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; })()");
    return { x: x / k, y: y / k };
  }

  async pose(objectPath) {
    const r = await this.call("rh_web_pose", objectPath);
    if (!r) throw new Error("no object " + objectPath);
    const v = r.split(" ").map(Number);
    return { x: v[0], y: v[1], z: v[2], yaw: v[4] };
  }

  touch(type, points) {
    return this.page.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
  }

  // A finger down on the object and up again, as a tap is.
  async tap(objectPath) {
    const at = await this.where(objectPath);
    await this.touch("touchStart", [{ ...at, id: 1 }]);
    await sleep(80);
    await this.touch("touchEnd", []);
    await sleep(150);
  }
}

function angleDelta(a, b) { return ((b - a + 540) % 360) - 180; }

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const { server, url } = await serve();
  const browser = await Browser.launch();
  const budgets = {};
  try {
    const context = (await browser.send("Target.createBrowserContext")).browserContextId;
    const page = await browser.newPage(context);
    const game = new Game(page);
    await game.phone();
    let bytes = 0, fromWorker = 0, requests = 0;
    page.on((m) => {
      if (m.method === "Network.loadingFinished") bytes += m.params.encodedDataLength;
      if (m.method === "Network.responseReceived") {
        requests++;
        if (m.params.response.fromServiceWorker) fromWorker++;
      }
    });

    // ---- first visit: consent, menu, truck parking level 1 by touch ----
    budgets.firstFrameMs = Math.round(await game.open(url));
    budgets.transferMB = +(bytes / 1e6).toFixed(2);
    say(`first frame ${budgets.firstFrameMs} ms after the page began loading; ${budgets.transferMB} MB transferred`);
    await game.expect("scene Startup");
    await game.until("active Canvas/ConsentUntick", 10);
    await game.tap("Canvas/ConsentUntick/TickBox");
    await game.until("active Canvas/ConsentTick", 2);
    await game.tap("Canvas/ConsentTick/Ok");
    await game.until("int ConsentAd 1", 2);
    await game.until("scene MainMenuVedUvaved", 20);
    await game.until("active Canvas/MainMenu/Play", 5);
    await game.tap("Canvas/MainMenu/Play");
    await game.until("active Canvas/ModePanel/Modes/TruckParking", 5);
    await game.tap("Canvas/ModePanel/Modes/TruckParking");
    await game.until("active Canvas/TruckParkingLevels/Grid/Level0", 5);
    await game.tap("Canvas/TruckParkingLevels/Grid/Level0");
    await game.until("scene VedUvavedParkingMode", 90);
    await game.until("inactive Canvas/Hud/StartEffect", 20);
    await game.until("active Canvas/Hud/Controls/Gas", 10);
    say("truck parking level 1 reached by touch");

    // Two fingers at once: GAS and the right arrow held together, then the arrow let go.
    const gas = { ...(await game.where("Canvas/Hud/Controls/Gas")), id: 1 };
    const right = { ...(await game.where("Canvas/Hud/Controls/Steer/Right")), id: 2 };
    const left = { ...(await game.where("Canvas/Hud/Controls/Steer/Left")), id: 3 };
    const start = await game.pose("PlayerTruck");
    await game.touch("touchStart", [gas]);
    await game.touch("touchStart", [gas, right]);
    await sleep(400);
    const turned = await game.pose("PlayerTruck");
    // (A touch event lists the fingers still down: the one missing from it is lifted.)
    await game.touch("touchMove", [gas]);
    // ...and back on line with the left arrow for as long.
    await game.touch("touchStart", [gas, left]);
    await sleep(400);
    await game.touch("touchMove", [gas]);
    const moved = Math.hypot(turned.x - start.x, turned.z - start.z);
    if (moved < 0.05) fail(`GAS held with the right arrow did not move the truck (${moved.toFixed(3)} m)`);
    if (Math.abs(angleDelta(start.yaw, turned.yaw)) < 0.05) fail("the right arrow held with GAS did not turn the truck");
    else say(`two fingers: the truck moved ${moved.toFixed(2)} m and turned ${angleDelta(start.yaw, turned.yaw).toFixed(2)} degrees`);

    // The frame rate while driving, and a picture of the level. RH_WEB_PROFILE=N prints the N
    // functions that took the page's main thread longest meanwhile.
    const profile = Number(process.env.RH_WEB_PROFILE || 0);
    if (profile) { await page.send("Profiler.enable"); await page.send("Profiler.start"); }
    budgets.parkingFps = Math.round(await page.eval(`new Promise((done) => {
      let n = 0; const t0 = performance.now();
      const f = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(f); else done(n * 1000 / (performance.now() - t0)); };
      requestAnimationFrame(f); })`, true));
    if (profile) {
      const { profile: prof } = await page.send("Profiler.stop");
      const self = new Map(), byId = new Map(prof.nodes.map((n) => [n.id, n]));
      const dt = prof.timeDeltas;
      prof.samples.forEach((id, i) => {
        const n = byId.get(id).callFrame.functionName || "(anonymous)";
        self.set(n, (self.get(n) || 0) + (dt[i] || 0));
      });
      const total = [...self.values()].reduce((a, b) => a + b, 0);
      [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, profile)
        .forEach(([n, t]) => say(`  ${(100 * t / total).toFixed(1)}% ${n.slice(0, 120)}`));
    }
    say(`${budgets.parkingFps} frames a second in truck parking at ${W}x${H} (x${SCALE})`);
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    const png = Buffer.from(shot.data, "base64");
    fs.writeFileSync(path.join(out, "parking.png"), png);
    const fig = pictureFigures(decode(png));
    say(`screenshot ${path.join(out, "parking.png")}: ${fig.colours} colours, the commonest on ${(fig.topShare * 100).toFixed(0)}% of it, brightness spread ${fig.brightnessSpread.toFixed(0)}`);
    if (fig.colours < 40 || fig.topShare > 0.6 || fig.brightnessSpread < 12) fail("the level's screenshot is not a real picture");

    await game.until("active Canvas/Hud/ParkingImage", 60);
    await game.touch("touchEnd", []);
    await game.expect("field PlayerTruck ParkingPointColliderParking.parked true");
    await game.until("active Canvas/CompletePannel", 15);
    await game.expect("int Coins 100");
    await game.expect("int UnlockedLevelsParking 1");
    say("level 1 won by touch: 100 coins");

    // ---- a reload keeps the coins ----
    await sleep(500);  // the storage copy is asynchronous; a phone's player takes longer than this
    const reloadFrame = await game.reload();
    const t0 = Date.now();
    await game.until("scene MainMenuVedUvaved", 30);
    budgets.reloadMenuMs = Math.round(reloadFrame + (Date.now() - t0));
    await game.expect("int Coins 100");
    await game.until('text Canvas/TopBar/Coins/Amount "100"', 5);
    say(`reloaded: the coins are kept (first frame ${Math.round(reloadFrame)} ms, the menu about ${budgets.reloadMenuMs} ms after the load began)`);

    // ---- tilt ----
    // The phone's sensor reports from now on (held level); only then is tilt offered.
    const tilt = (beta) => page.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta, gamma: 0 });
    await tilt(-1.5);
    await sleep(300);
    await game.tap("Canvas/MainMenu/Settings");
    await game.until("active Canvas/SettingsPanel", 3);
    await game.tap("Canvas/SettingsPanel/Card/Steering/Button");
    await game.until('text Canvas/SettingsPanel/Card/Steering/Button/Label "TILT"', 3);
    await game.tap("Canvas/SettingsPanel/Card/Close");
    await game.until("inactive Canvas/SettingsPanel", 3);
    await game.tap("Canvas/MainMenu/Play");
    await game.until("active Canvas/ModePanel/Modes/TruckParking", 5);
    await game.tap("Canvas/ModePanel/Modes/TruckParking");
    await game.until("active Canvas/TruckParkingLevels/Grid/Level1", 5);
    await game.tap("Canvas/TruckParkingLevels/Grid/Level1");
    await game.until("scene VedUvavedParkingMode", 90);
    await game.until("inactive Canvas/Hud/StartEffect", 20);
    await game.until("active Canvas/Hud/Controls/Gas", 10);
    await game.expect("inactive Canvas/Hud/Controls/Steer");
    // The tilt is smoothed and the wheels take a moment to turn: each tilt is held a little
    // before the truck's heading is measured over a second of GAS.
    const drive = async (beta) => {
      await tilt(beta);
      await sleep(700);
      const a = await game.pose("PlayerTruck");
      await game.touch("touchStart", [gas]);
      await sleep(1000);
      const b = await game.pose("PlayerTruck");
      await game.touch("touchEnd", []);
      return angleDelta(a.yaw, b.yaw);
    };
    // Held level (within the neutral zone), then the screen's right side down, then its left.
    const level = await drive(-1.5), toRight = await drive(-25), toLeft = await drive(25);
    say(`tilt: level turned ${level.toFixed(2)}, right side down ${toRight.toFixed(2)}, left side down ${toLeft.toFixed(2)} degrees`);
    if (Math.abs(level) > 0.5) fail("the neutral zone let a level phone steer");
    if (!(Math.abs(toRight) > 0.3 && Math.abs(toLeft) > 0.3 && Math.sign(toRight) !== Math.sign(toLeft)))
      fail("tilting the phone either way did not steer the truck either way");
    await page.send("DeviceOrientation.clearDeviceOrientationOverride");

    // ---- offline: the service worker's cache ----
    const controlled = await page.eval("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)", true);
    if (!controlled) fail("no service worker controls the page after two loads");
    await page.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    requests = 0;
    fromWorker = 0;
    await game.reload();
    await game.until("scene MainMenuVedUvaved", 30);
    await game.expect("int Coins 100");
    say(`offline reload reached the menu: ${fromWorker} of ${requests} responses came from the service worker`);
    if (fromWorker < 4) fail("the offline reload was not served by the service worker");
    await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    // ---- a browser that refuses storage: the saves warning ----
    const context2 = (await browser.send("Target.createBrowserContext")).browserContextId;
    const page2 = await browser.newPage(context2);
    const game2 = new Game(page2);
    await game2.phone();
    await page2.send("Page.addScriptToEvaluateOnNewDocument", {
      source: "Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });",
    });
    await game2.open(url);
    await game2.until("active Canvas/Notices/SavesWarning", 10);
    await game2.until('text Canvas/Notices/SavesWarning/Text contains "not being saved"', 2);
    say("refused storage: the saves warning shows");
  } catch (e) {
    fail(e.message);
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(out, "budgets.json"), JSON.stringify(budgets, null, 2) + "\n");
  say("budgets (measured, not asserted): first frame " + budgets.firstFrameMs + " ms (3000 wanted), transfer " +
      budgets.transferMB + " MB compressed (12 wanted), truck parking " + budgets.parkingFps + " fps (30 wanted)");
  say(failures ? failures + " failure(s)" : "passed");
  // Ending by itself lets what was printed reach a pipe first.
  process.exitCode = failures ? 1 : 0;
  setTimeout(() => process.exit(process.exitCode), 3000).unref();
}

main().catch((e) => {
  console.log("web: FAILED: " + e.stack);
  process.exitCode = 1;
  setTimeout(() => process.exit(1), 3000).unref();
});
