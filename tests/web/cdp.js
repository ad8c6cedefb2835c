// SPDX-License-Identifier: MIT
// A small client of Chromium's DevTools protocol for the browser tests: starts Debian's chromium
// headless on a throwaway profile, talks to it over its WebSocket (node's `ws`, Debian's
// node-ws), and gives one page session with the calls the tests need.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

class Browser {
  static async launch(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "roadhaul-chromium-"));
    const args = [
      "--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
      // WebGL 2 without a graphics card: SwiftShader, Chromium's own software renderer.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
      "--no-default-browser-check", "--disable-features=Translate,MediaRouter", "--mute-audio",
      "--autoplay-policy=no-user-gesture-required", "--disable-renderer-backgrounding",
      "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
      ...extraArgs,
    ];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // the sandbox refuses root
    const proc = spawn(process.env.RH_CHROMIUM || "chromium", [...args, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
    const wsUrl = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error("chromium did not start within 30 s:\n" + text)), 30000);
      proc.stderr.on("data", (d) => {
        text += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      proc.on("exit", (code) => reject(new Error(`chromium ended (${code}) before it listened:\n${text}`)));
    });
    const b = new Browser(proc, profile);
    await b.connect(wsUrl);
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  connect(url) {
    this.ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
    this.ws.on("message", (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject, method } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
    return new Promise((resolve, reject) => { this.ws.once("open", resolve); this.ws.once("error", reject); });
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify(msg));
    });
  }

  on(fn) { this.listeners.push(fn); }

  // A page in a browser context of its own (its own storage), attached as one session.
  async newPage(context) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank", browserContextId: context });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, sessionId, targetId);
  }

  async close() {
    try { await this.send("Browser.close"); } catch (e) { /* already gone */ }
    await new Promise((r) => { if (this.proc.exitCode !== null) r(); else { this.proc.once("exit", r); setTimeout(r, 5000); } });
    try { this.proc.kill("SIGKILL"); } catch (e) { /* gone */ }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(" "));
      if (m.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + (m.params.exceptionDetails.exception || {}).description);
      for (const l of this.listeners) l(m);
    });
    this.listeners = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  on(fn) { this.listeners.push(fn); }

  async eval(expression, awaitPromise = false) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise });
    if (r.exceptionDetails) throw new Error(`in the page: ${expression}: ${(r.exceptionDetails.exception || {}).description || r.exceptionDetails.text}`);
    return r.result.value;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { Browser, Page, sleep };
