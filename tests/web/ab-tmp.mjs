import path from "node:path";
import { launch, openPage, serve, waitForFrames } from "./web-browser.mjs";
const a = await serve("/tmp/wt22b/web-base");
const b = await serve(path.resolve("../../build/web"));
const browser = await launch();
const res = { base: [], new: [] };
for (let run = 0; run < 6; ++run) {
  for (const [name, server] of [["base", a], ["new", b]]) {
    const page = await openPage(browser, 1280, 1024);
    await page.goto(server.url + "index.html?saver");
    await waitForFrames(page, 1);
    res[name].push(Math.round(await page.evaluate(() => window.drellion.firstFrameAt)));
    if (page.errors.length) console.log(name, page.errors);
    await page.close();
  }
}
console.log(res);
await browser.close(); a.close(); b.close();
