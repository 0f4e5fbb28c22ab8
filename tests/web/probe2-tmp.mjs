import path from "node:path";
import { launch, openPage, serve, waitForFrames } from "./web-browser.mjs";
const server = await serve("/tmp/wt22b/web-prof");
const browser = await launch();
for (let run = 0; run < 3; ++run) {
const page = await openPage(browser, 1280, 1024);
const cdp = await page.createCDPSession();
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
await cdp.send("Profiler.start");
await page.goto(server.url + "index.html?saver");
await page.waitForFunction(() => window.drellion.framesShown >= 1, { polling: "raf" });
const first = await page.evaluate(() => window.drellion.firstFrameAt);
const { profile } = await cdp.send("Profiler.stop");
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map(); for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const total = new Map();
const dt = profile.timeDeltas;
let t = profile.startTime;
for (let i = 0; i < profile.samples.length; ++i) {
  const ms = (dt[i + 1] || 0) / 1000;
  const n = byId.get(profile.samples[i]);
  const seen = new Set();
  const key = (n) => n.callFrame.functionName.slice(0, 80) + " " + n.callFrame.url.replace(/.*\//, "");
  for (let id = n.id; id; id = parent.get(id)) { const k = key(byId.get(id)); if (!seen.has(k)) { seen.add(k); total.set(k, (total.get(k) || 0) + ms); } }
}
console.log("first frame", first.toFixed(0));
if (run == 2) console.log([...total].sort((a, b) => b[1] - a[1]).slice(0, 45).map(([k, v]) => v.toFixed(1).padStart(7) + " " + k).join("\n"));
await page.close();
}
await browser.close(); server.close();
