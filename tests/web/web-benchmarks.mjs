// The web page's benchmark figures, printed (nothing is asserted): see bench/run-web-benchmarks.
// Arguments: the built page's folder, then optionally the native show bench
// (drellion_show_bench) and the Xvfb to run it on, for the figures set beside the native show.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launch, openPage, serve, waitForFrames } from "./web-browser.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const nativeBench = process.argv[3] || "";
const width = 1280;
const height = 1024;
const kb = (bytes) => (bytes / 1024).toFixed(0) + " KB";
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(folder, file)), { level: 9 }).length;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- what one visit downloads: the page, the code, and the resources of one picture group (the
// largest: a visit fetches the group the show chose) ----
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

// ---- navigation to the first tunnel frame, and the moments on the way (medians of 5 visits,
// each in a fresh page of a warm browser) ----
const server = await serve(folder);
const isolatedServer = await serve(folder, { isolated: true });
let browser = await launch();
const stages = { "the code compiled (main runs)": [], "the loading screen drawn": [], "the opening pair and the track in": [],
  "the first tunnel frame": [] };
for (let run = 0; run < 5; ++run) {
  const page = await openPage(browser, width, height);
  await page.evaluateOnNewDocument(() => {
    window.stages = {};
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get: () => module, set(value) {
      module = value;
      const mark = (name, body) => function (...args) { window.stages[name] ??= performance.now(); return body.apply(this, args); };
      value.onRuntimeInitialized = mark("main", () => {});
      value.drellionLoadingScreen = mark("loading", value.drellionLoadingScreen);
    } });
  });
  await page.goto(server.url + "index.html?saver");
  await waitForFrames(page, 1);
  const times = await page.evaluate(() => {
    const arrived = performance.getEntriesByType("resource").filter((entry) => /texx_|track/.test(entry.name));
    return [window.stages.main, window.stages.loading, window.drellion.firstFrameAt,
            Math.max(...arrived.slice(0, 3).map((entry) => entry.responseEnd))];
  });
  stages["the code compiled (main runs)"].push(times[0]);
  stages["the loading screen drawn"].push(times[1]);
  stages["the opening pair and the track in"].push(times[3]);
  stages["the first tunnel frame"].push(times[2]);
  await page.close();
}
for (const [name, values] of Object.entries(stages)) {
  console.log(`navigation → ${name}: median ${median(values).toFixed(0)} ms (${values.map((t) => t.toFixed(0)).join(", ")})` +
              (name === "the first tunnel frame" ? " (goal ≤ 1500 ms)" : ""));
}
await browser.close();

// ---- the show running at 1280 × 1024, native and in the browser, alternately ----

// CPU milliseconds of process `pid` and its descendants, from /proc, by kind of process
// (Chromium's --type: browser, gpu-process, renderer, utility, zygote), and of each renderer's
// main thread.
function treeCpuMs(pid) {
  const children = new Map();
  const cpu = new Map();
  const ticks = (stat) => {
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return { parent: Number(fields[1]), ms: (Number(fields[11]) + Number(fields[12])) * 10 };  // ticks of 10 ms
  };
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const { parent, ms } = ticks(fs.readFileSync(`/proc/${entry}/stat`, "utf8"));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      cpu.set(Number(entry), ms);
    } catch (error) { /* gone meanwhile */ }
  }
  const kinds = { all: 0, mainThreads: {} };
  const stack = [pid];
  while (stack.length) {
    const next = stack.pop();
    const ms = cpu.get(next) || 0;
    kinds.all += ms;
    let kind = "browser";
    try {
      kind = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${next}/cmdline`, "utf8"))?.[1] || "browser";
      if (kind === "renderer") kinds.mainThreads[next] = ticks(fs.readFileSync(`/proc/${next}/task/${next}/stat`, "utf8")).ms;
    } catch (error) { /* gone meanwhile */ }
    kinds[kind] = (kinds[kind] || 0) + ms;
    stack.push(...(children.get(next) || []));
  }
  return kinds;
}

// The page's WebGL calls timed (every method of the context), each animation frame's callbacks
// timed with the WebGL time inside them, and the textures' uploads counted, to tell when the
// pictures have all come in.
function timeWebGlCalls() {
  window.webGlTiming = { ms: 0, calls: 0, uploads: 0, lastUploadAt: 0, recording: false, outside: [] };
  const timing = window.webGlTiming;
  const prototype = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(prototype)) {
    const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
    if (typeof descriptor.value !== "function" || name === "constructor") continue;
    const original = descriptor.value;
    prototype[name] = function (...args) {
      const start = performance.now();
      try {
        return original.apply(this, args);
      } finally {
        const end = performance.now();
        timing.ms += end - start;
        timing.calls += 1;
        if (name === "texSubImage2D") timing.uploads += 1, timing.lastUploadAt = end;
      }
    };
  }
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((stamp) => {
    const start = performance.now();
    const webGlBefore = timing.ms;
    callback(stamp);
    if (timing.recording) timing.outside.push(performance.now() - start - (timing.ms - webGlBefore));
  });
}

// The page's show at 1280 × 1024 once its pictures are all up: frames per second, its frames'
// time outside the WebGL calls (wall time: on a busy machine it counts the moments the thread
// waited for a core, so the median frame is given beside the mean), and the browser's CPU per
// frame, all its processes and the page's main thread.
async function measureBrowser(seconds) {
  const browser = await launch();
  const page = await openPage(browser, width, height);
  await page.evaluateOnNewDocument(timeWebGlCalls);
  await page.goto(isolatedServer.url + "index.html?saver");
  await waitForFrames(page, 2);
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  await page.waitForFunction(() => window.webGlTiming.uploads > 0 && performance.now() - window.webGlTiming.lastUploadAt > 2000,
                             { timeout: 90000, polling: 200 });
  const read = () => page.evaluate(() => [Module._drellion_passes(), window.webGlTiming.ms, window.webGlTiming.calls]);
  const before = await read();
  const cpuBefore = treeCpuMs(browser.process().pid);
  await page.evaluate(() => { window.webGlTiming.recording = true; });
  const started = Date.now();
  await pause(seconds * 1000);
  const outside = await page.evaluate(() => { window.webGlTiming.recording = false; return window.webGlTiming.outside; });
  const after = await read();
  const cpuAfter = treeCpuMs(browser.process().pid);
  const wall = Date.now() - started;
  await browser.close();
  const frames = after[0] - before[0];
  const perFrame = (kind) => ((cpuAfter[kind] || 0) - (cpuBefore[kind] || 0)) / frames;
  const mainThread = Math.max(0, ...Object.keys(cpuAfter.mainThreads).map((pid) => cpuAfter.mainThreads[pid] - (cpuBefore.mainThreads[pid] || 0)));
  return { fps: frames * 1000 / wall, outsideMean: outside.reduce((a, b) => a + b, 0) / outside.length,
           outsideMedian: median(outside), webGlMs: (after[1] - before[1]) / frames, calls: (after[2] - before[2]) / frames,
           cpuMs: perFrame("all"), gpuMs: perFrame("gpu-process"), rendererMs: perFrame("renderer"),
           mainThreadMs: mainThread / frames, isolated };
}

// The native show on a private Xvfb screen of the same size: `drellion_show_bench awake`.
async function measureNative(seconds) {
  const numberFile = path.join(fs.mkdtempSync("/tmp/drellion-web-bench-"), "display");
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp", "-noreset"],
                     { stdio: ["ignore", "ignore", "ignore", fs.openSync(numberFile, "w")] });
  try {
    for (let tries = 0; !fs.readFileSync(numberFile, "utf8").trim(); ++tries) {
      if (tries > 100) throw new Error("Xvfb did not start");
      await pause(100);
    }
    const display = ":" + fs.readFileSync(numberFile, "utf8").trim();
    const out = execFileSync(nativeBench, ["awake", String(seconds)],
                             { env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: "dummy" }, encoding: "utf8" });
    const shown = /awake: ([0-9.]+) fps.*CPU per frame ([0-9.]+) ms.*thread ([0-9.]+) ms/.exec(out);
    const core = /outside the driver.*: ([0-9.]+) us/.exec(out);
    return { fps: Number(shown[1]), cpuMs: Number(shown[2]), loopMs: Number(shown[3]), coreMs: Number(core[1]) / 1000 };
  } finally {
    xvfb.kill();
  }
}

const seconds = 10;
const rounds = nativeBench ? 2 : 1;
for (let round = 1; round <= rounds; ++round) {
  const native = nativeBench ? await measureNative(seconds) : null;
  const web = await measureBrowser(seconds);
  const label = `round ${round}, ${width} × ${height}`;
  const ratio = (a, b) => native ? `: ratio ${(a / b).toFixed(2)}` : "";
  console.log(`${label}: browser (SwiftShader) ${web.fps.toFixed(1)} fps` +
              (native ? `, native show (llvmpipe on Xvfb) ${native.fps.toFixed(1)} fps` : "") + ratio(web.fps, native?.fps));
  console.log(`${label}: a frame's time outside WebGL calls (wasm and JavaScript): median ${web.outsideMedian.toFixed(3)} ms, ` +
              `mean ${web.outsideMean.toFixed(3)} ms (WebGL calls ${web.webGlMs.toFixed(2)} ms, ${web.calls.toFixed(0)} of them` +
              `${web.isolated ? "" : "; coarse clock"})` + (native ? `; the native core outside the driver ` +
              `${native.coreMs.toFixed(3)} ms` : "") + ratio(web.outsideMedian, native?.coreMs) + (native ? " (goal ≤ 1.5)" : ""));
  console.log(`${label}: CPU per frame, the page's main thread ${web.mainThreadMs.toFixed(1)} ms` +
              (native ? `, the native frame loop's thread ${native.loopMs.toFixed(1)} ms` : "") + ratio(web.mainThreadMs, native?.loopMs));
  console.log(`${label}: CPU per frame, all the browser's processes ${web.cpuMs.toFixed(1)} ms (GPU process ` +
              `${web.gpuMs.toFixed(1)}, renderer ${web.rendererMs.toFixed(1)})` +
              (native ? `, the native show's process ${native.cpuMs.toFixed(1)} ms` : "") + ratio(web.cpuMs, native?.cpuMs));
}
if (!nativeBench) console.log("(no native show bench given: the browser's figures alone)");
server.close();
isolatedServer.close();
