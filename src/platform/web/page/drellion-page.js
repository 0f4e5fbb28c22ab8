// The page around the show: fetches the resources into the program's in-memory files, keeps
// the settings in local storage, plays the program's music through Web Audio after the first
// gesture, and runs the bar and the settings panel. `?saver` shows the show alone.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const saverMode = params.has("saver");
  const inline = window.DRELLION_INLINE || null;  // the single-file page carries everything
  const storageKey = "drellion.settings";        // the settings file's text, as on the desktop
  const loading = document.getElementById("loading");
  const bar = document.getElementById("bar");
  const soundButton = document.getElementById("sound");
  const panel = document.getElementById("panel");
  const state = { framesShown: 0, firstFrameAt: 0, loadingScreenAt: 0, soundWanted: false };
  window.drellion = state;

  // The bytes of a resource file, from the page itself or from the server.
  async function resourceBytes(file) {
    if (inline) {
      const text = atob(inline.resources[file]);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return bytes;
    }
    const response = await fetch("resources/" + file);
    if (!response.ok) throw new Error("resources/" + file + ": " + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Writes a file into the program's in-memory file system, making its folders; the program's
  // resource table looks for new files when the count of writes has changed.
  function writeFile(path, data) {
    Module.drellionFilesWritten = (Module.drellionFilesWritten || 0) + 1;
    const parts = path.split("/").filter(Boolean);
    let folder = "";
    for (const part of parts.slice(0, -1)) {
      folder += "/" + part;
      try { Module.FS.mkdir(folder); } catch (e) { /* already there */ }
    }
    Module.FS.writeFile(path, data, { canOwn: true });  // the bytes are the file's alone: no copy
  }

  // The WebGL 2 context is made now, with the attributes the program asks for
  // (web_show_platform.cpp), while the code downloads and compiles: making one takes a software
  // renderer a tenth of a second or more. The program then gets this very context.
  try {
    document.getElementById("drellion-canvas").getContext("webgl2", { alpha: false, depth: true, stencil: false,
      antialias: false, premultipliedAlpha: true, preserveDrawingBuffer: false, powerPreference: "high-performance" });
  } catch (e) { /* the program says what is missing */ }

  const list = inline ? Promise.resolve(inline.list)
                      : fetch("resources/resources.json").then((response) => response.json());
  // The program starts on the small files. The track is wanted once the loading screen is up,
  // the group's pictures once the show has chosen its group: its opening pair then, the others
  // while the show runs.
  const isGroupPicture = (row) => /^Texx_[0-9]+$/.test(row[0]);
  const isTrack = (row) => row[1] === "MUS";
  const common = list.then((rows) => Promise.all(rows.filter((row) => !isGroupPicture(row) && !isTrack(row))
    .map((row) => resourceBytes(row[2]).then((bytes) => [row[2], bytes]))));
  const track = list.then((rows) => Promise.all(rows.filter(isTrack)
    .map((row) => resourceBytes(row[2]).then((bytes) => [row[2], bytes]))));

  // The loading screen's picture while the code comes.
  list.then((rows) => {
    const loader = rows.find((row) => row[0] === "Saver_Loader");
    if (!loader) return;
    const url = inline ? "data:image/jpeg;base64," + inline.resources[loader[2]] : "resources/" + loader[2];
    loading.style.backgroundImage = "url(\"" + url + "\")";
  });

  // The address's parameters as "name=value" lines, for the program to check.
  function addressLines() {
    let text = "";
    for (const [name, value] of params) if (name !== "saver") text += name + "=" + value + "\n";
    return text;
  }

  function storedSettings() {
    try { return localStorage.getItem(storageKey) || ""; } catch (e) { return ""; }
  }

  // ---- sound: Web Audio pulls the program's mixed, effected samples at the saver's gain ----
  let audio = null;
  function startSound() {
    state.soundWanted = true;
    if (!audio) {
      const context = new AudioContext({ sampleRate: 44100 });
      const node = context.createScriptProcessor(4096, 0, 2);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const frames = out.length;
        const at = Module._drellion_audio_fill(frames) >> 2;
        const samples = Module.HEAPF32;
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
          left[i] = samples[at + 2 * i];
          right[i] = samples[at + 2 * i + 1];
        }
      };
      const analyser = context.createAnalyser();
      analyser.fftSize = 2048;
      node.connect(analyser);
      analyser.connect(context.destination);
      audio = { context, node, analyser };
    }
    audio.context.resume();
    showSoundState(true);
  }
  function stopSound() {
    state.soundWanted = false;
    if (audio) audio.context.suspend();
    showSoundState(false);
  }
  function showSoundState(on) {
    soundButton.textContent = on ? "Sound: on" : "Sound: off";
    soundButton.setAttribute("aria-pressed", on ? "true" : "false");
  }
  // The loudest sample of the output's last moments (0 while nothing plays): for the tests.
  state.audioLevel = function () {
    if (!audio || audio.context.state !== "running") return 0;
    const samples = new Float32Array(audio.analyser.fftSize);
    audio.analyser.getFloatTimeDomainData(samples);
    let peak = 0;
    for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    return peak;
  };

  // ---- the program ----
  window.Module = {
    canvas: document.getElementById("drellion-canvas"),
    preRun: [function () {
      Module.addRunDependency("drellion-files");
      common.then((files) => {
        for (const [file, bytes] of files) writeFile("/resources/" + file, bytes);
        writeFile("/page/stored.ini", storedSettings());
        writeFile("/page/address.txt", addressLines());
        Module.removeRunDependency("drellion-files");
      }, (error) => Module.drellionFailed("The show's files could not be loaded: " + error.message));
    }],
    printErr: (text) => console.warn(text),
    // The show has chosen its group (pictures `first` … `last`) and opens on pictures
    // `opening` and `next`: once they and the track are in, the loading goes on; the other
    // pictures join the files as they come, and the show takes them up then.
    drellionLoadPictures(first, last, opening, next) {
      const failed = (error) => Module.drellionFailed("The show's pictures could not be loaded: " + error.message);
      list.then((rows) => {
        const fetchPicture = (number) => {
          const name = "Texx_" + (number < 10 ? "0" : "") + number;
          const row = rows.find((r) => r[0] === name);
          return row ? resourceBytes(row[2]).then((bytes) => writeFile("/resources/" + row[2], bytes)) : Promise.resolve();
        };
        const pair = [fetchPicture(opening), next !== opening ? fetchPicture(next) : Promise.resolve()];
        const music = track.then((files) => { for (const [file, bytes] of files) writeFile("/resources/" + file, bytes); });
        Promise.all(pair.concat(music)).then(() => Module._drellion_pictures_arrived(), failed);
        for (let number = first; number <= last; ++number) {
          if (number !== opening && number !== next) fetchPicture(number).catch(failed);
        }
      }, failed);
    },
    drellionLoadingScreen() {
      state.loadingScreenAt = performance.now();
      requestAnimationFrame(() => loading.classList.add("gone"));
    },
    drellionShowUp() {},
    drellionFrameShown(count) {
      state.framesShown = count;
      if (count === 1) state.firstFrameAt = performance.now();
      if (count === 1 && !saverMode) readSettingsTable();
    },
    drellionFailed(text) {
      const failure = document.getElementById("failure");
      failure.textContent = text;
      failure.hidden = false;
      loading.classList.add("gone");
    },
  };
  if (inline) {
    const text = atob(inline.wasm);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    Module.wasmBinary = bytes;
  }

  if (saverMode) return;  // the show only: no bar, no panel, no sound controls

  // ---- the bar: shown on input, hidden after a few quiet seconds ----
  let hideTimer = 0;
  function showBar() {
    bar.hidden = false;
    bar.classList.remove("hidden");
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => { if (panel.hidden) bar.classList.add("hidden"); }, 3000);
  }
  for (const type of ["mousemove", "pointerdown", "keydown", "touchstart"]) {
    window.addEventListener(type, showBar, { passive: true });
  }
  // The first click anywhere starts the music (a browser allows sound only after a gesture).
  window.addEventListener("pointerdown", (event) => {
    if (!audio && event.target !== soundButton) startSound();
  }, { capture: true });
  soundButton.addEventListener("click", () => (state.soundWanted ? stopSound() : startSound()));
  document.getElementById("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  });
  document.getElementById("settings").addEventListener("click", () => { panel.hidden = !panel.hidden; });
  showBar();

  // ---- the settings panel, made from the program's settings table ----
  let table = null;
  function readSettingsTable() {
    table = JSON.parse(new TextDecoder().decode(Module.FS.readFile("/page/settings-table.json")));
    document.getElementById("panel-title").textContent = table.title;
    const rows = document.getElementById("panel-rows");
    rows.textContent = "";
    for (const setting of table.settings) {
      const label = document.createElement("label");
      const input = document.createElement("input");
      input.name = setting.name;
      if (setting.kind === "position") {
        input.type = "range";
        input.min = setting.min;
        input.max = setting.max;
        const output = document.createElement("output");
        input.addEventListener("input", () => { output.textContent = input.value; });
        label.append(setting.label, input, output);
      } else {
        // The two clock formats are one choice, as in the dialog.
        input.type = /^RadioButton_/.test(setting.name) ? "radio" : "checkbox";
        if (input.type === "radio") input.name = "clock", input.value = setting.name;
        label.append(input, setting.label);
      }
      input.dataset.setting = setting.name;
      rows.append(label);
    }
    showValues((setting) => setting.value);
  }
  function showValues(valueOf) {
    for (const setting of table.settings) {
      const input = panel.querySelector("[data-setting=\"" + setting.name + "\"]");
      const value = valueOf(setting);
      if (input.type === "range") {
        input.value = value;
        input.nextSibling.textContent = value;
      } else {
        input.checked = value === 1;
      }
    }
  }
  document.getElementById("panel-restore").addEventListener("click", () => showValues((s) => s.default));
  document.getElementById("panel-cancel").addEventListener("click", () => {
    showValues((setting) => setting.value);
    panel.hidden = true;
  });
  // OK: the values go into the stored text (the program writes it), and the page starts over
  // with them.
  panel.addEventListener("submit", (event) => {
    event.preventDefault();
    let lines = "";
    for (const setting of table.settings) {
      const input = panel.querySelector("[data-setting=\"" + setting.name + "\"]");
      lines += setting.name + "=" + (input.type === "range" ? input.value : input.checked ? 1 : 0) + "\n";
    }
    writeFile("/page/panel.txt", lines);
    writeFile("/page/stored.ini", storedSettings());
    Module._drellion_save_panel();
    const saved = new TextDecoder().decode(Module.FS.readFile("/page/saved.ini"));
    try {
      localStorage.setItem(storageKey, saved);
    } catch (e) {
      console.warn("The settings could not be stored: " + e.message);
    }
    location.reload();
  });
})();
