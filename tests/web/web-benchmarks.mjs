// The web page's benchmark figures, printed (nothing is asserted): see bench/run-web-benchmarks.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launch, openPage, serve, waitForFrames } from "./web-browser.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const kb = (bytes) => (bytes / 1024).toFixed(0) + " KB";
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(folder, file)), { level: 9 }).length;

// What one visit downloads: the page, the code, and the resources of one picture group (the
// largest: a visit fetches the group the show chose).
const rows = JSON.parse(fs.readFileSync(path.join(folder, "resources/resources.json")));
const group = (row) => { const n = /^Texx_([0-9]+)$/.exec(row[0]); return n ? (n[1] <= 11 ? 1 : n[1] <= 23 ? 2 : 3) : 0; };
const parts = { page: ["index.html", "drellion-page.js", "drellion.css"], code: ["drellion.js", "drellion.wasm"] };
parts.resources = rows.filter((row) => group(row) === 0).map((row) => "resources/" + row[2]).concat(["resources/resources.json"]);
let largestGroup = 0;
for (const g of [1, 2, 3]) {
  const files = rows.filter((row) => group(row) === g).map((row) => "resources/" + row[2]);
  const size = files.reduce((sum, file) => sum + gzipped(file), 0);
  console.log(`download: picture group ${g}: ${kb(size)} gzip (${files.length} pictures)`);
  largestGroup = Math.max(largestGroup, size);
}
let total = largestGroup;
for (const [name, files] of Object.entries(parts)) {
  const size = files.reduce((sum, file) => sum + gzipped(file), 0);
  total += size;
  console.log(`download: ${name}: ${kb(size)} gzip (${files.map((f) => path.basename(f) + " " + kb(gzipped(f))).slice(0, 4).join(", ")}${files.length > 4 ? ", …" : ""})`);
}
console.log(`download: one visit, at most: ${(total / 1048576).toFixed(2)} MB gzip (goal ≤ 6 MB)`);
console.log(`download: the single-file page: ${(gzipped("drellion-single.html") / 1048576).toFixed(2)} MB gzip, ` +
            `${(fs.statSync(path.join(folder, "drellion-single.html")).size / 1048576).toFixed(2)} MB as it is`);

const server = await serve(folder);
const browser = await launch();
const firsts = [];
for (let run = 0; run < 3; ++run) {
  const page = await openPage(browser, 1280, 1024);
  await page.goto(server.url + "index.html?saver");
  await waitForFrames(page, 1);
  firsts.push(await page.evaluate(() => window.drellion.firstFrameAt));
  await page.close();
}
console.log(`navigation → first tunnel frame: ${firsts.map((t) => t.toFixed(0) + " ms").join(", ")} (goal ≤ 1500 ms)`);

const page = await openPage(browser, 1280, 1024);
await page.goto(server.url + "index.html?saver");
await waitForFrames(page, 2);
await new Promise((resolve) => setTimeout(resolve, 4000));  // the pictures stream in meanwhile
await page.evaluate(() => Module._drellion_reset_pass_count());
const seconds = 10;
await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
const [passes, passMs] = await page.evaluate(() => [Module._drellion_passes(), Module._drellion_pass_ms()]);
console.log(`frame rate at 1280 × 1024 (SwiftShader): ${(passes / seconds).toFixed(1)} fps`);
console.log(`time per frame in the show's pass (wasm and JavaScript, WebGL calls included): ${(passMs / passes).toFixed(2)} ms`);
await browser.close();
server.close();
