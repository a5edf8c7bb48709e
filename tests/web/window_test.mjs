// The window in the page, in headless Chromium driven through its DevTools protocol: serves the
// build folder, opens play.html, waits for the main menu and writes its screenshot, taps Play with
// an emulated finger and sees the menu that Play opens; then opens play.html?autoplay and writes
// a screenshot once the built-in player is in a level. Prints the time from load to the menu.
//   node --experimental-websocket window_test.mjs --chromium PATH --serve PATH --root DIR --shots DIR
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

const option = (name) => {
  const at = process.argv.indexOf("--" + name);
  if (at < 0 || at + 1 >= process.argv.length) throw new Error(`window_test: --${name} is missing`);
  return process.argv[at + 1];
};
const [chromium, serve, root, shots] = ["chromium", "serve", "root", "shots"].map(option);
const kWidth = 1280;
const kHeight = 720;
const kTimeout = Number(process.env.KIKO_WINDOW_TEST_TIMEOUT ?? 180) * 1000;

// The error of a failed wait, after the page's last console lines.
function failure(message, lines) {
  process.stderr.write(lines.slice(-30).join("\n") + "\n");
  return new Error("window_test: " + message);
}

// The first line a child prints that matches `pattern` (on `stream`), within the timeout.
function firstLine(stream, pattern, what) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`window_test: ${what} did not start`)), 30_000);
    createInterface({ input: stream }).on("line", (line) => {
      const match = line.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
  });
}

// One DevTools session on a page: commands by id, console lines kept and waited for.
class Page {
  constructor(socket) {
    this.socket = socket;
    this.next = 0;
    this.pending = new Map();
    this.console = [];
    this.waiters = [];
    socket.addEventListener("message", (event) => {
      const message = JSON.parse(event.data);
      if (message.id !== undefined) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`window_test: ${JSON.stringify(message.error)}`));
        else resolve(message.result);
      } else if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
        this.console.push(text);
        this.waiters = this.waiters.filter((w) => !(w.pattern.test(text) && (w.resolve(text), true)));
      }
    });
  }
  send(method, params = {}) {
    const id = ++this.next;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  // The first console line from now on that matches `pattern`.
  waitFor(pattern, what) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(failure(`no ${what} in the console`, this.console)), kTimeout);
      this.waiters.push({ pattern, timer, resolve: (text) => (clearTimeout(timer), resolve(text)) });
    });
  }
  close() {
    for (const waiter of this.waiters) clearTimeout(waiter.timer);
    this.waiters = [];
    this.socket.close();
  }
  async screenshot(name) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(shots, name), Buffer.from(data, "base64"));
  }
  async tap(x, y) {
    const point = [{ x, y, id: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await new Promise((r) => setTimeout(r, 120));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
}

async function openPage(port, url) {
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((t) => t.type === "page");
  const socket = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => {
    socket.addEventListener("open", resolve);
    socket.addEventListener("error", reject);
  });
  const page = new Page(socket);
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride", { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.send("Page.navigate", { url });
  return page;
}

// Both in process groups of their own, ended whole (python3 may be a wrapper around the server).
const server = spawn("python3", [serve, "--port", "0", "--root", root], { stdio: ["ignore", "pipe", "inherit"], detached: true });
const profile = mkdtempSync(join(tmpdir(), "kiko-window-test-"));
let browser;
let page;
try {
  const [origin] = await firstLine(server.stdout, /^http:\/\/127\.0\.0\.1:\d+\//, "serve-web");
  browser = spawn(chromium, ["--headless", "--no-sandbox", "--no-first-run", "--use-gl=angle", "--use-angle=swiftshader",
                             "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                             `--window-size=${kWidth},${kHeight}`, "--remote-debugging-port=0",
                             `--user-data-dir=${profile}`, "about:blank"],
                  { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const [, port] = await firstLine(browser.stderr, /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//, "Chromium");
  mkdirSync(shots, { recursive: true });

  // A new player's main menu (with sound, as Chromium's audio allows), and Play tapped in its middle (the button sits at the screen's centre).
  const start = Date.now();
  page = await openPage(port, origin + "play.html");
  const sound = page.waitFor(/Sound: /, "sound device");
  const menu = page.waitFor(/Menu Loaded : MainMenu\(Clone\)/, "main menu");
  console.log(`window_test: ${await sound}`);
  await menu;
  const { result } = await page.send("Runtime.evaluate", { expression: "Module.SDL2.audioContext.state" });
  if (result.value !== "running") throw failure(`the sound's context is ${result.value}, not running`, page.console);
  const menuSeconds = (Date.now() - start) / 1000;
  await new Promise((r) => setTimeout(r, 1500));  // its first frames drawn
  await page.screenshot("menu.png");
  const opened = page.waitFor(/Menu Loaded : CharacterCustomization\(Clone\)/, "menu that Play opens after the tap");
  await page.tap(kWidth / 2, kHeight / 2);
  await opened;
  console.log(`window_test: the main menu after ${menuSeconds.toFixed(1)} s; a tap on Play opened the next menu`);
  page.close();

  // The built-in player in the window, into the first level; no ad covers it.
  page = await openPage(port, origin + "play.html?mute&autoplay&network=offline");
  await page.waitFor(/Instantiated Level number : \d+/, "level started by the built-in player");
  await new Promise((r) => setTimeout(r, 8000));  // past its loading screen
  await page.screenshot("level.png");
  console.log(`window_test: screenshots in ${shots}`);
  page.close();
} finally {
  page?.close();
  if (browser) process.kill(-browser.pid, "SIGTERM");
  process.kill(-server.pid, "SIGTERM");
  rmSync(profile, { recursive: true, force: true });
}
