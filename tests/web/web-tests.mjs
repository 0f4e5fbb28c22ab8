// The web page in headless Chromium: loading screen, moving tunnel, the clock and FPS overlays
// after the intro and a cross-fade (on a step clock), settings through the panel,
// local storage and the address, sound after a gesture, ?saver, the single file from disk,
// two viewport shapes, and no console error anywhere. Prints one line per check; exits 1 on
// any failure.
import assert from "node:assert/strict";
import path from "node:path";
import { launch, openPage, serve, waitForFrames } from "./web-browser.mjs";
import { drawnFrames, runUntil, useStepClock } from "./web-step-clock.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const server = await serve(folder);
let failures = 0;

// Runs one named check with a fresh browser; its console must stay free of errors.
// DRELLION_WEB_CHECK=words runs only the checks whose names hold them.
async function check(name, body, options = {}) {
  if (process.env.DRELLION_WEB_CHECK && !name.includes(process.env.DRELLION_WEB_CHECK)) return;
  const started = Date.now();
  const browser = await launch(options);
  try {
    const pages = [];
    await body(async (width = 1280, height = 1024) => {
      const page = await openPage(browser, width, height);
      pages.push(page);
      return page;
    });
    for (const page of pages) assert.deepEqual(page.errors, [], "console errors");
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures += 1;
    console.log("FAIL " + name + ": " + error.message);
  } finally {
    await browser.close();
  }
}

// The canvas's pixels as the page shows them: a PNG screenshot's bytes.
const shot = (page) => page.screenshot({ encoding: "base64" });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// For each edge of the canvas (top, bottom, left, right: the eighth of the side along it), the
// share of its pixels that are not black, from a 64 × 64 sample: the tunnel's walls reach every
// edge, while its far end in the middle, and some whole picture groups, are dark.
async function litEdges(page) {
  const picture = await shot(page);
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const copy = document.createElement("canvas");
    copy.width = 64;
    copy.height = 64;
    const context = copy.getContext("2d");
    context.drawImage(image, 0, 0, 64, 64);
    const pixels = context.getImageData(0, 0, 64, 64).data;
    const lit = (x, y) => pixels[4 * (y * 64 + x)] + pixels[4 * (y * 64 + x) + 1] + pixels[4 * (y * 64 + x) + 2] > 24;
    const share = (inside) => {
      let count = 0;
      for (let y = 0; y < 64; ++y) for (let x = 0; x < 64; ++x) if (inside(x, y) && lit(x, y)) count += 1;
      return count / (64 * 8);
    };
    return [share((x, y) => y < 8), share((x, y) => y >= 56), share((x) => x < 8), share((x) => x >= 56)];
  }, picture);
}

// Decodes PNG screenshots (base64) of one size in `page` and hands `measure` (the source of a
// function) their RGBA pixels, width and height; its result comes back.
function withPixels(page, pictures, measure) {
  return page.evaluate(async (pngs, body) => {
    const decoded = [];
    let width = 0;
    let height = 0;
    for (const png of pngs) {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      [width, height] = [image.width, image.height];
      const copy = document.createElement("canvas");
      copy.width = width;
      copy.height = height;
      const context = copy.getContext("2d");
      context.drawImage(image, 0, 0);
      decoded.push(context.getImageData(0, 0, width, height).data);
    }
    return new Function("return " + body)()(decoded, width, height);
  }, pictures, measure);
}

// Where two pictures of the same size differ: the number of differing pixels inside each of
// the named boxes ([left, top, right, bottom] as shares of the sides), and outside all of them.
function differences(page, first, second, boxes) {
  return withPixels(page, [first, second], `(pixels, width, height) => {
    const boxes = ${JSON.stringify(boxes)};
    const counts = Object.fromEntries(Object.keys(boxes).concat("elsewhere").map((name) => [name, 0]));
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        if (pixels[0][i] === pixels[1][i] && pixels[0][i + 1] === pixels[1][i + 1] && pixels[0][i + 2] === pixels[1][i + 2]) continue;
        const name = Object.keys(boxes).find((key) => {
          const [left, top, right, bottom] = boxes[key];
          return x >= left * width && x < right * width && y >= top * height && y < bottom * height;
        });
        counts[name || "elsewhere"] += 1;
      }
    }
    return counts;
  }`);
}

// The mean of the red, green and blue values of each picture.
function brightness(page, pictures) {
  return withPixels(page, pictures, `(pixels) => pixels.map((data) => {
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
    return sum / (3 * data.length / 4);
  })`);
}

// The canvas has the page's size in device pixels and the tunnel lights most of it (its far
// end is dark).
async function assertFills(page) {
  const size = await page.evaluate(() => {
    const canvas = document.getElementById("drellion-canvas");
    return [canvas.width, canvas.height, innerWidth * devicePixelRatio, innerHeight * devicePixelRatio];
  });
  assert.deepEqual([size[0], size[1]], [size[2], size[3]], "the canvas has the page's size");
  // The first fade-in tints the tunnel dark for a moment, and a busy machine draws few frames:
  // the edges get a few seconds to light up.
  let edges = await litEdges(page);
  for (let tries = 0; tries < 10 && !edges.every((share) => share > 0.1); ++tries) {
    await pause(500);
    edges = await litEdges(page);
  }
  assert.ok(edges.every((share) => share > 0.1), "lit shares of the edges: " + edges.map((e) => e.toFixed(2)).join(" "));
}

await check("the loading screen comes first, then a moving tunnel that fills the page", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html");
  await waitForFrames(page, 2);
  const times = await page.evaluate(() => window.drellion);
  assert.ok(times.loadingScreenAt > 0 && times.loadingScreenAt <= times.firstFrameAt, "loading screen before the tunnel");
  await pause(500);
  const first = await shot(page);
  await pause(700);
  const second = await shot(page);
  assert.notEqual(first, second, "two frames 0.7 s apart differ");
  await assertFills(page);
});

// Two pages on the step clock, the clock and the FPS counter on in one and off in the other:
// both draw the same show, so their frames differ only where the overlays stand. A hidden tab
// draws nothing: each page in turn comes to the front, runs to the moment and is shot there.
await check("after the intro the clock and the FPS counter come on screen, then the pictures cross-fade", async (newPage) => {
  const [withOverlays, without] = [await newPage(400, 320), await newPage(400, 320)];
  const shotAt = async (page, ms) => {
    await page.bringToFront();
    await runUntil(page, ms);
    return shot(page);
  };
  for (const [page, on] of [[withOverlays, 1], [without, 0]]) {
    await useStepClock(page);
    await page.goto(server.url + `index.html?saver&CheckBox_ShowTime=${on}&CheckBox_FPS=${on}`);
  }
  const boxes = { clock: [0.5, 0.8, 1, 1], fps: [0, 0, 0.25, 0.2] };
  const compareAt = async (ms) => differences(withOverlays, await shotAt(withOverlays, ms), await shotAt(without, ms), boxes);
  // The fade-in's 103 ticks and the seams' 20 take a frame each at this pace: 31 s.
  assert.deepEqual(await compareAt(4000), { clock: 0, fps: 0, elsewhere: 0 }, "during the intro both pages are alike");
  const after = await compareAt(36000);
  assert.ok(after.clock > 200 && after.fps > 20 && after.elsewhere === 0, "after it: " + JSON.stringify(after));

  // The first cross-fade: frames drawn from two pictures at once, between frames of the one and
  // of the other; its middle frame is about as bright as the frames either side.
  await shotAt(withOverlays, 60000);
  const frames = (await drawnFrames(withOverlays)).filter((frame) => frame.pairs.length + frame.singles.length > 0);
  const first = frames.findIndex((frame) => frame.pairs.length > 0);
  assert.ok(first > 0, "a cross-fade within 24 s of the intro's end");
  let last = first;
  while (last + 1 < frames.length && frames[last + 1].pairs.length > 0) ++last;
  const [from, to] = frames[first].pairs[0];
  assert.notEqual(from, to, "two pictures");
  for (const frame of frames.slice(first, last + 1)) assert.deepEqual(frame.pairs, [[from, to]], "one pair throughout");
  assert.ok(last > first, "the cross-fade lasts more than one frame");
  assert.ok(last + 1 < frames.length, "the cross-fade ends");
  const before = frames[first - 1].singles;
  const afterwards = frames[last + 1].singles;
  assert.ok(before.includes(from) && !before.includes(to), "before it, the old picture alone: " + before);
  assert.ok(afterwards.includes(to) && !afterwards.includes(from), "after it, the new picture alone: " + afterwards);
  const pictures = [];
  for (const at of [frames[first - 1].at, Math.round((frames[first].at + frames[last].at) / 2), frames[last + 1].at]) {
    pictures.push(await shotAt(without, at - 1000));
  }
  const [dimBefore, middle, dimAfter] = await brightness(without, pictures);
  assert.ok(middle > 0.6 * Math.min(dimBefore, dimAfter), `brightness ${dimBefore.toFixed(1)}, ${middle.toFixed(1)}, ${dimAfter.toFixed(1)}`);
});

await check("a portrait 390 × 844 page is filled with the tunnel", async (newPage) => {
  const page = await newPage(390, 844);
  await page.goto(server.url + "index.html?saver");
  await waitForFrames(page, 2);
  await assertFills(page);
});

await check("?saver shows the show alone: no bar; a gamma set is one console line, not a change", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html?saver&TrackBar_Gamma=120");
  await waitForFrames(page, 1);
  await page.mouse.move(100, 100);
  assert.equal(await page.evaluate(() => document.getElementById("bar").hidden), true);
  const gamma = page.lines.filter((line) => /gamma/i.test(line));
  assert.equal(gamma.length, 1, gamma.join(" | "));
  assert.match(gamma[0], /^warn: the gamma setting \(120\) changes the display on the desktop only/);
});

await check("a page shows its bar on input and hides it after a few quiet seconds", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html");
  await waitForFrames(page, 1);
  await page.mouse.move(200, 200);
  const visible = () => page.evaluate(() => !document.getElementById("bar").hidden &&
                                             !document.getElementById("bar").classList.contains("hidden"));
  assert.equal(await visible(), true, "shown after a move");
  await pause(3600);
  assert.equal(await visible(), false, "hidden after 3 s without input");
});

await check("settings saved in the panel survive a reload; the address overrides them", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html");
  await waitForFrames(page, 1);
  await page.click("#settings");
  const before = await page.$eval("[data-setting=CheckBox_FPS]", (box) => box.checked);
  assert.equal(before, false, "FPS is off by default");
  await page.$eval("[data-setting=TrackBar_Volume]", (bar) => { bar.value = 20; });
  await page.click("[data-setting=CheckBox_FPS]");
  await Promise.all([page.waitForNavigation(), page.click("#panel-ok")]);
  await waitForFrames(page, 1);
  const stored = await page.evaluate(() => localStorage.getItem("drellion.settings"));
  assert.match(stored, /\[Adjustment_Form_Section\]/);
  assert.match(stored, /CheckBox_FPS {6}\.Checked=1/);
  assert.match(stored, /TrackBar_Volume {3}\.Position=20/);
  await page.click("#settings");
  assert.equal(await page.$eval("[data-setting=CheckBox_FPS]", (box) => box.checked), true, "the panel after a reload");
  const effective = async () => page.evaluate(() => new TextDecoder().decode(
    Module.FS.readFile("/drellion/Hollowvane-2007.set")));
  assert.match(await effective(), /CheckBox_FPS {6}\.Checked=1/);
  await page.goto(server.url + "index.html?CheckBox_FPS=0");
  await waitForFrames(page, 1);
  assert.match(await effective(), /CheckBox_FPS {6}\.Checked=0/, "the address wins");
  assert.match(await page.evaluate(() => localStorage.getItem("drellion.settings")), /CheckBox_FPS {6}\.Checked=1/,
               "the stored text stays");
});

await check("a bad value, stored or in the address, gets the default and one console line", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html");
  // The first visit reads its settings before the bad one is stored, and its lines are not
  // the ones looked at: a visit still starting could otherwise read it too.
  await waitForFrames(page, 1);
  await page.evaluate(() => localStorage.setItem("drellion.settings",
    "[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=900\r\n"));
  page.lines.length = 0;
  await page.goto(server.url + "index.html?TrackBar_Volume=loud");
  await waitForFrames(page, 2);
  const complaints = page.lines.filter((line) => /is not a value from/.test(line));
  assert.equal(complaints.length, 2, complaints.join(" | "));
  assert.ok(complaints.some((line) => /TrackBar_Gamma \(stored\): "900".*default 100/.test(line)));
  assert.ok(complaints.some((line) => /TrackBar_Volume \(address\): "loud".*default 55/.test(line)));
});

await check("sound: silent before a gesture, music after a click; silent with music off", async (newPage) => {
  const page = await newPage();
  await page.goto(server.url + "index.html");
  await waitForFrames(page, 1);
  await pause(500);
  assert.equal(await page.evaluate(() => window.drellion.audioLevel()), 0, "before any gesture");
  await page.mouse.click(300, 300);
  await page.waitForFunction(() => window.drellion.audioLevel() > 0.001, { timeout: 15000 });
  const quiet = await newPage();
  await quiet.goto(server.url + "index.html?CheckBox_Music=0");
  await waitForFrames(quiet, 1);
  await quiet.mouse.click(300, 300);
  await pause(1500);
  assert.equal(await quiet.evaluate(() => window.drellion.audioLevel()), 0, "music off");
}, { autoplay: false });

await check("the single-file page runs from a file:// address", async (newPage) => {
  const page = await newPage();
  await page.goto("file://" + path.join(folder, "drellion-single.html") + "?saver");
  await waitForFrames(page, 2);
  await assertFills(page);
});

server.close();
console.log(failures === 0 ? "all web tests passed" : failures + " web test(s) failed");
process.exit(failures === 0 ? 0 : 1);
