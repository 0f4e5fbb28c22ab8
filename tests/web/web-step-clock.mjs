// A test's own clock for the page, set up before the page's scripts run: the page's time
// (performance.now, which the program's steady clock reads, and Date.now, which its local time
// reads) stands still until the test lets it run to a moment; then it moves a fixed step with
// each frame the show drew (the frames are counted by the pass counter the page keeps for the
// benchmarks). Two pages started alike then draw the same frames, whatever the machine's
// speed, and a test reaches the end of the intro or the first cross-fade in a few hundred
// frames. The shipped page knows nothing of it.
//
// It also notes, frame by frame, which textures the page's draws sampled: those of programs
// with two samplers (a cross-fade's one pass) as pairs, those of others as singles.

// Runs in the page before its own scripts.
function installStepClock({ stepMs, wallClockMs }) {
  const realFrame = window.requestAnimationFrame.bind(window);
  const clock = { now: 1000, stepMs, stopAt: 1000, passesSeen: 0, passesAtStop: 0, held: [], frames: [] };
  window.stepClock = clock;
  const start = clock.now;
  performance.now = () => clock.now;
  Date.now = () => wallClockMs + (clock.now - start);

  // A new frame of the browser: time moves on if the show drew in the last one.
  let lastStamp = -1;
  function newFrame() {
    const passes = window.Module && Module._drellion_passes ? Module._drellion_passes() : 0;
    if (passes > clock.passesSeen) {
      if (clock.now < clock.stopAt) clock.now = Math.min(clock.now + clock.stepMs, clock.stopAt);
      else clock.passesAtStop += passes - clock.passesSeen;
    }
    clock.passesSeen = passes;
    clock.frames.push({ at: clock.now, pairs: [], singles: [] });
    if (clock.frames.length > 600) clock.frames.shift();
  }
  // Once the show has drawn twice at the moment the test asked for, its frames wait (each
  // pass uploads a share of the pictures, so a page that stood still longer would not draw the
  // same show afterwards).
  function frameCallback(callback) {
    return (stamp) => {
      if (stamp !== lastStamp) {
        lastStamp = stamp;
        newFrame();
      }
      if (clock.now === clock.stopAt && clock.passesAtStop >= 2) clock.held.push(callback);
      else callback(clock.now);
    };
  }
  window.requestAnimationFrame = (callback) => realFrame(frameCallback(callback));
  clock.runTo = (at) => {
    clock.stopAt = at;
    clock.passesAtStop = 0;
    for (const callback of clock.held.splice(0)) realFrame(frameCallback(callback));
  };

  // Textures numbered as they are made; the bound ones per unit; each program's sampler count.
  const gl = WebGL2RenderingContext.prototype;
  const numbers = new WeakMap();
  const samplers = new WeakMap();
  const bound = [];
  let unit = 0;
  let program = null;
  let made = 0;
  const wrap = (name, after) => {
    const original = gl[name];
    gl[name] = function (...args) {
      const result = original.apply(this, args);
      after.call(this, args, result);
      return result;
    };
  };
  wrap("createTexture", (args, texture) => numbers.set(texture, ++made));
  wrap("activeTexture", ([which]) => { unit = which - gl.TEXTURE0; });
  wrap("bindTexture", ([target, texture]) => { if (target === gl.TEXTURE_2D) bound[unit] = texture ? numbers.get(texture) : 0; });
  wrap("useProgram", function ([used]) {
    program = used;
    if (used && !samplers.has(used)) {
      let count = 0;
      const uniforms = this.getProgramParameter(used, this.ACTIVE_UNIFORMS);
      for (let i = 0; i < uniforms; ++i) if (this.getActiveUniform(used, i).type === this.SAMPLER_2D) ++count;
      samplers.set(used, count);
    }
  });
  wrap("drawElements", () => {
    const frame = clock.frames[clock.frames.length - 1];
    if (!frame || !program) return;
    const count = samplers.get(program);
    if (count === 2) frame.pairs.push([bound[0], bound[1]]);
    else if (count === 1) frame.singles.push(bound[0]);
  });
}

// Gives `page` the step clock: `stepMs` of the page's time per frame of the show, the local
// time starting at `wallClock` (a Date; the page's time zone is UTC).
export async function useStepClock(page, { stepMs = 250, wallClock = new Date(Date.UTC(2024, 4, 17, 10, 8, 30)) } = {}) {
  await page.emulateTimezone("UTC");
  await page.evaluateOnNewDocument(installStepClock, { stepMs, wallClockMs: wallClock.getTime() });
}

// Lets the page's time run to `ms` after its start and waits until the show has drawn two frames
// at that moment; its picture then stands still.
export async function runUntil(page, ms, timeout = 90000) {
  await page.evaluate((at) => window.stepClock.runTo(at), 1000 + ms);
  await page.waitForFunction((at) => window.stepClock.now === at && window.stepClock.passesAtStop >= 2,
                             { timeout, polling: 50 }, 1000 + ms);
}

// The frames noted so far: { at, pairs: [[unit 0's texture, unit 1's], …], singles: [texture, …] }.
export function drawnFrames(page) {
  return page.evaluate(() => window.stepClock.frames);
}
