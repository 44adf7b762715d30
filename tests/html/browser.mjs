// What the browser tests of vemo html share: running vemo, finding and starting Debian's
// Chromium headless through puppeteer-core, a static web server on the loopback address, and
// a page that records every console error, page error and failed or foreign request.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

// Runs the vemo program; fails with its messages when it does not exit 0.
export function vemo(args, { timeout = 120000 } = {}) {
  const run = spawnSync(process.env.VEMO_PROGRAM, args, { encoding: "utf8", timeout,
    maxBuffer: 256 * 1024 * 1024 });
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`vemo ${args.join(" ")}: exit ${run.status}\n${run.stderr}`);
  return run.stdout;
}

// Chromium: the program named by VEMO_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.VEMO_CHROMIUM) return process.env.VEMO_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export function temporaryDirectory(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Headless Chromium with a new empty profile, nothing that reaches out on its own, and the
// sandbox off only for root (which it refuses to run with).
export async function launchBrowser() {
  const profile = temporaryDirectory("vemo-chromium-");
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, "--hide-scrollbars"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), ignoreDefaultArgs: true,
    args, pipe: true, defaultViewport: { width: 1280, height: 800 } });
  browser.profile = profile;
  return browser;
}

export async function closeBrowser(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".json": "application/json", ".png": "image/png" };

// Serves the files of `root` on 127.0.0.1 at a free port; resolves to { server, origin }.
export function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, path.normalize(name).replace(/^([/\\])+/, ""));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` }));
  });
}

// A page that keeps what went wrong while it was used: console errors, uncaught errors, dialogs
// (a script that got in would open one), failed requests, error responses and requests that
// leave `allowedPrefix`.
export async function watchedPage(browser, allowedPrefix) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("dialog", async (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  page.on("requestfailed", (request) =>
    problems.push(`failed: ${request.url()} ${request.failure()?.errorText}`));
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`status ${response.status()}: ${response.url()}`);
  });
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(allowedPrefix) && !url.startsWith("data:")) problems.push(`foreign request: ${url}`);
  });
  page.problems = problems;
  return page;
}
