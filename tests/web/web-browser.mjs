// What the web page's tests and benchmarks share: a static server over build/web, Debian's
// Chromium headless with WebGL on SwiftShader, and a page that records its console.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".json": "application/json", ".jpg": "image/jpeg", ".ogg": "audio/ogg" };

// Serves `folder` on a free port of 127.0.0.1; its address. `isolated` sends the headers that
// make the page cross-origin isolated, where the browser's clock is fine enough (a few
// microseconds) to time single WebGL calls.
export async function serve(folder, { isolated = false } = {}) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      if (process.env.DRELLION_WEB_VERBOSE) console.log("404 " + request.url);
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
    if (isolated) Object.assign(headers, { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" });
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: "http://127.0.0.1:" + server.address().port + "/", close: () => server.close() };
}

// Headless Chromium drawing WebGL with SwiftShader; sound plays without a gesture only when
// `autoplay` (the sound tests check the gesture rule themselves).
export function launch({ autoplay = false } = {}) {
  const args = ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--allow-file-access-from-files"];
  if (autoplay) args.push("--autoplay-policy=no-user-gesture-required");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
}

// A new page of `browser` at width × height whose console lines and errors are kept.
export async function openPage(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.lines = [];
  page.errors = [];
  page.on("console", (line) => {
    page.lines.push(line.type() + ": " + line.text());
    if (line.type() === "error") page.errors.push(line.text());
  });
  page.on("pageerror", (error) => page.errors.push(error.message));
  return page;
}

// Waits until the page has shown `frames` frames of the show (polling on a timer: a test's step
// clock may hold the page's animation frames).
export function waitForFrames(page, frames = 1, timeout = 60000) {
  return page.waitForFunction((n) => window.drellion && window.drellion.framesShown >= n, { timeout, polling: 50 }, frames);
}
