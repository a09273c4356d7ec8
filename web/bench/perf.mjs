// The browser build's figures, measured in headless chromium on this machine: the download (raw and
// gzip-compressed), the time from navigation to the first title frame, the game's own CPU time per frame
// (performance.now around the frame call) on the area map and on an 8-wide board, the WebGL calls a frame
// of each makes (count and the page's time in them, by name, measured apart so the counting costs the
// frame times nothing), and the wasm heap's peak. With a native game and a display (xvfb-run), the same
// two screens natively (--stats' figures for the last scene: its steady frames), and a table side by side.
//
// Then the scene walk: every scene change of bench/scene_walk.cpp's first round (title -> tutorial area ->
// first map view, and in each area the switch, the map with its residents, a talk, a stage and back, the
// capsule machine and back, the collection and back) in a fresh page opened with ?scene-walk, each change's
// longest frame of the game's own work and longest gap between two frames; with a native game, the
// desktop walk (NATIVE_GAME's folder holds bench/scene_walk) run after it, and a table side by side.
// usage: node web/bench/perf.mjs [--walk-only] [NATIVE_GAME]      (./dev bench web builds both and runs it)
// QP_PERF_SHOTS=DIR keeps a screenshot of each screen measured (map.png, board.png and native-*.png), to see
// that both sides measured the same screen.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {PAGE_FOLDER, load, openSession, playSolution, state, tap, waitFor} from '../tests/page.mjs';

const WIDE_STAGE = '2:19';  // the first 8-wide stage the build ships
const MEASURE_MS = 8000;
const SHOTS = process.env.QP_PERF_SHOTS;
const GL_MEASURE_MS = 3000;

// Every WebGL call counted and timed while Module.qpGl.on holds, for glCalls().
function countGlCalls() {
  const gl = {on: false, counts: {}, ms: {}};
  window.qpGl = gl;
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const call = Object.getOwnPropertyDescriptor(proto, name).value;
    if (typeof call !== 'function' || name === 'constructor') continue;
    proto[name] = function(...args) {
      if (!gl.on) return call.apply(this, args);
      const start = performance.now();
      try {
        return call.apply(this, args);
      } finally {
        gl.counts[name] = (gl.counts[name] || 0) + 1;
        gl.ms[name] = (gl.ms[name] || 0) + performance.now() - start;
      }
    };
  }
}

// The WebGL calls per frame by name, the costliest first: [calls, ms].
async function glCalls(page) {
  return page.evaluate(async measureMs => {
    Object.assign(qpGl, {counts: {}, ms: {}, on: true});
    const start = performance.now();
    let frames = 0;
    await new Promise(done => {
      const tick = () => { frames++; if (performance.now() - start < measureMs) requestAnimationFrame(tick); else done(); };
      requestAnimationFrame(tick);
    });
    qpGl.on = false;
    const names = Object.keys(qpGl.counts).sort((a, b) => qpGl.ms[b] - qpGl.ms[a]);
    const perFrame = {};
    let calls = 0, ms = 0;
    for (const name of names) {
      perFrame[name] = [+(qpGl.counts[name] / frames).toFixed(1), +(qpGl.ms[name] / frames).toFixed(3)];
      calls += qpGl.counts[name];
      ms += qpGl.ms[name];
    }
    return {frames, callsPerFrame: +(calls / frames).toFixed(1), msPerFrame: +(ms / frames).toFixed(3), byName: perFrame};
  }, GL_MEASURE_MS);
}

function sizes() {
  const out = {};
  let raw = 0, gzip = 0;
  for (const file of ['index.html', 'quimbel-puzzle.js', 'quimbel-puzzle.wasm', 'quimbel-puzzle-assets.js',
                      'quimbel-puzzle-assets.data']) {
    const bytes = readFileSync(join(PAGE_FOLDER, file));
    const compressed = gzipSync(bytes, {level: 9}).length;
    out[file] = {kib: Math.round(bytes.length / 1024), gzipKib: Math.round(compressed / 1024)};
    raw += bytes.length;
    gzip += compressed;
  }
  out.total = {kib: Math.round(raw / 1024), gzipKib: Math.round(gzip / 1024)};
  return out;
}

async function frameTimes(page) {
  await page.evaluate(() => { Module.qpFrameTimes = []; });
  await new Promise(done => setTimeout(done, MEASURE_MS));
  const times = await page.evaluate(() => Module.qpFrameTimes.slice());
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const at = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  return {frames: times.length, meanMs: +mean.toFixed(3), medianMs: +at(0.5).toFixed(3), p95Ms: +at(0.95).toFixed(3)};
}

async function firstTitleFrameMs(page, url) {
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  const handle = await page.waitForFunction(() => {
    try {
      const s = JSON.parse(Module.ccall('qp_probe_state', 'string'));
      return s.scene === 'title' && s.frames >= 1 ? performance.now() : false;
    } catch (e) {
      return false;
    }
  }, {polling: 'raf', timeout: 60000});
  return Math.round(await handle.jsonValue());
}

// The native game's steady frames on a screen: --stats' figures for the last scene of a 900-frame run.
function native(game, args, clicks, shot) {
  if (SHOTS) args = [...args, '--screenshot', join(SHOTS, shot)];
  const shots = clicks.map(p => `sleep 2.5; wid=$(xdotool search --onlyvisible --name . | head -1); ` +
                                `xdotool mousemove --window "$wid" ${p} click 1;`).join(' ');
  const script = `"$0" "$@" --frames 900 --stats 2>&1 & pid=$!; ${shots} wait $pid`;
  const command = process.env.DISPLAY ? ['bash', ['-c', script, game, ...args]]
                                      : ['xvfb-run', ['-a', '-s', '-screen 0 1280x1400x24', 'bash', '-c', script, game, ...args]];
  let text;
  try {
    text = execFileSync(command[0], command[1], {encoding: 'utf8'});
  } catch (e) {
    return {error: `${game} failed: ${String(e.stdout || e.message).trim().split('\n').pop()}`};
  }
  const m = /last scene: (\d+) frames, frame time avg ([\d.]+) ms \(p95 ([\d.]+) ms\)/.exec(text);
  const draws = /draw calls avg ([\d.]+)/.exec(text);
  return m ? {frames: Number(m[1]), meanMs: Number(m[2]), p95Ms: Number(m[3]), drawCallsAvgWholeRun: draws && Number(draws[1])}
           : {error: text.trim().split('\n').pop()};
}

// One scene change in the page: `request` makes it; the longest frame and gap are taken until the new scene
// runs without a fade and `change.frames` frames more have run (a change on the map: `change.frames` frames).
async function measureChange(page, change, request) {
  const before = await page.evaluate(() => {
    Module.qpFrameMax = {workMs: 0, gapMs: 0, frames: 0};
    return Module._qp_walk_scene();
  });
  await request();
  await page.waitForFunction((before, change) => {
    const max = Module.qpFrameMax;
    if (max.settledAt === undefined && (!change.sceneChange || ![0, before].includes(Module._qp_walk_scene())))
      max.settledAt = change.sceneChange ? max.frames : 0;
    return max.settledAt !== undefined && max.frames >= max.settledAt + change.frames;
  }, {polling: 50, timeout: 120000}, before, change);
  const max = await page.evaluate(() => { const m = Module.qpFrameMax; Module.qpFrameMax = null; return m; });
  return {name: change.name, workMs: +max.workMs.toFixed(2), gapMs: +max.gapMs.toFixed(2)};
}

const walkChanges = (page, part) => page.evaluate(part => {
  const list = JSON.parse(Module.ccall('qp_walk_changes', 'string', ['number'], [part]));
  if (list.error) throw new Error(list.error);
  return list;
}, part);

// The browser's side of the scene walk, in a fresh page (its own profile, so the first run starts over).
async function browserSceneWalk() {
  const walkSession = await openSession();
  try {
    const {page, url} = walkSession;
    await load(page, url + '?scene-walk');
    const results = [await measureChange(page, {name: 'title -> tutorial area', sceneChange: true, frames: 60},
                                         () => tap(page, [195, 600]))];
    const run = (index, change) => measureChange(page, change, () => page.evaluate(i => Module._qp_walk_run(i), index));
    const [firstMap] = await walkChanges(page, 0);
    results.push(await run(0, firstMap));
    for (const [index, change] of (await walkChanges(page, 1)).entries()) results.push(await run(index, change));
    const errors = walkSession.errors.filter(e => !/favicon/.test(e));
    if (errors.length) throw new Error('the page reported errors during the walk: ' + errors.join('; '));
    return results;
  } finally {
    await walkSession.close();
  }
}

// The desktop walk's first round: each change's longest frame, game-thread CPU and wall time.
function nativeSceneWalk(walk) {
  let text;
  const args = [walk, '--rounds', '1'];
  try {
    text = process.env.DISPLAY ? execFileSync(args[0], args.slice(1), {encoding: 'utf8'})
                               : execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1400x24', ...args], {encoding: 'utf8'});
  } catch (e) {
    return {error: `${walk} failed: ${String(e.stdout || e.message).trim().split('\n').pop()}`};
  }
  const changes = {};
  for (const line of text.split('\n')) {
    const m = /^(.+?)\s+max frame\s+([\d.]+) ms CPU\s+([\d.]+) ms wall/.exec(line);
    if (m) changes[m[1].trim()] = {cpuMs: Number(m[2]), wallMs: Number(m[3])};
  }
  return {changes};
}

// The steady frames of the map and an 8-wide board, in the browser and natively.
async function steadyScreens() {
  const session = await openSession();
  try {
    const {page, url} = session;
    await page.evaluateOnNewDocument(countGlCalls);
    report.firstTitleFrameMs = await firstTitleFrameMs(page, url);
    await load(page, url);
    // Through the tutorial area to the map, as the tests go.
    await tap(page, [195, 600]);
    let s = await waitFor(page, 'the invitation', s => s.targets.invitation_button);
    await tap(page, s.targets.invitation_button);
    s = await waitFor(page, 'the square', s => s.targets.stage_square);
    await tap(page, s.targets.stage_square);
    await playSolution(page);
    s = await waitFor(page, 'the back button', s => s.targets.clear_back);
    await tap(page, s.targets.clear_back);
    for (;;) {
      s = await waitFor(page, 'the map', s => s.scene === 'area' && (s.targets.explanation_close || s.targets.explanation_next));
      if (s.targets.explanation_close) break;
      await tap(page, s.targets.explanation_next);
      await new Promise(done => setTimeout(done, 400));
    }
    await tap(page, s.targets.explanation_close);
    await waitFor(page, 'the map', s => s.scene === 'area' && s.targets.stage_1 && !s.dialog);
    report.areaMap = await frameTimes(page);
    report.areaMap.gl = await glCalls(page);
    if (SHOTS) await page.screenshot({path: join(SHOTS, 'map.png')});
    const data = await page.evaluate(() => Object.fromEntries(
      FS.readdir('/data').filter(n => n[0] !== '.').map(n => [n, Array.from(FS.readFile('/data/' + n))])));

    await page.goto(url + '?play-stage=' + WIDE_STAGE, {waitUntil: 'load'});
    for (;;) {
      s = await waitFor(page, 'the 8-wide board', s => s.scene === 'puzzle' && (s.targets.board || s.targets.dialog_dismiss));
      if (!s.targets.dialog_dismiss) break;
      await tap(page, s.targets.dialog_dismiss);
      await new Promise(done => setTimeout(done, 500));
    }
    report.wideBoard = {stage: WIDE_STAGE, ...await frameTimes(page)};
    report.wideBoard.gl = await glCalls(page);
    if (SHOTS) await page.screenshot({path: join(SHOTS, 'board.png')});
    report.wasmHeapPeakMiB = await page.evaluate(() => +(HEAP8.length / 1048576).toFixed(1));

    if (game) {
      const folder = mkdtempSync(join(tmpdir(), 'qp-native-'));
      const boardFolder = mkdtempSync(join(tmpdir(), 'qp-native-'));
      temporary.push(folder, boardFolder);
      for (const [name, bytes] of Object.entries(data)) writeFileSync(join(folder, name), Buffer.from(bytes));
      // The same screens natively: the map after a click on the title, and the stage opened directly.
      report.native = {
        areaMap: native(game, ['--data-dir', folder], ['300 500'], 'native-map.png'),
        wideBoard: native(game, ['--data-dir', boardFolder, '--play-stage', WIDE_STAGE], [], 'native-board.png'),
        note: 'the steady frames of the last scene shown (the map after the title, the board)',
      };
    }
  } finally {
    await session.close();
    for (const folder of temporary) rmSync(folder, {recursive: true, force: true});
  }
}

const args = process.argv.slice(2);
const walkOnly = args.includes('--walk-only');
const game = args.find(a => !a.startsWith('--'));
const report = {download: sizes()};
const temporary = [];
if (!walkOnly) await steadyScreens();
report.sceneWalk = {browser: await browserSceneWalk()};
if (game) report.sceneWalk.native = nativeSceneWalk(join(dirname(game), 'bench', 'scene_walk'));
console.log(JSON.stringify(report, null, 2));
if (!walkOnly) {
  // Side by side: the game's own CPU time per frame, browser against native, on the same two screens.
  const row = (name, browser, nat) => console.log(
    [name.padEnd(12), `${browser.meanMs.toFixed(2)} / ${browser.p95Ms.toFixed(2)}`.padStart(16),
     String(browser.gl.callsPerFrame).padStart(9), `${(browser.gl.byName.getError || [0])[0]}`.padStart(10),
     (nat && nat.meanMs !== undefined ? `${nat.meanMs.toFixed(2)} / ${nat.p95Ms.toFixed(2)}` : '-').padStart(16)].join(' '));
  console.log(['screen'.padEnd(12), 'browser mean/p95'.padStart(16), 'GL calls'.padStart(9), 'getError'.padStart(10),
               'native mean/p95'.padStart(16)].join(' ') + '   (ms of the game\'s own CPU per frame)');
  row('area map', report.areaMap, report.native && report.native.areaMap);
  row('8-wide board', report.wideBoard, report.native && report.native.wideBoard);
}
// Side by side: each scene change's longest frame of the game's own work, in the browser (performance.now
// around the frame; the longest gap between two frames beside it) and natively (game-thread CPU / wall).
{
  const nat = (report.sceneWalk.native && report.sceneWalk.native.changes) || {};
  const cell = v => (v === undefined ? '-' : v.toFixed(2)).padStart(9);
  console.log(['scene change'.padEnd(40), 'browser'.padStart(9), 'gap'.padStart(9), 'native'.padStart(9),
               'wall'.padStart(9)].join(' ') + "   (ms: the longest frame of the game's own work)");
  let worst = {workMs: 0, gapMs: 0, cpuMs: 0, wallMs: 0};
  for (const r of report.sceneWalk.browser) {
    const n = nat[r.name] || {};
    console.log([r.name.padEnd(40), cell(r.workMs), cell(r.gapMs), cell(n.cpuMs), cell(n.wallMs)].join(' '));
    worst = {workMs: Math.max(worst.workMs, r.workMs), gapMs: Math.max(worst.gapMs, r.gapMs),
             cpuMs: Math.max(worst.cpuMs, n.cpuMs || 0), wallMs: Math.max(worst.wallMs, n.wallMs || 0)};
  }
  console.log(['longest over all'.padEnd(40), cell(worst.workMs), cell(worst.gapMs), cell(worst.cpuMs),
               cell(worst.wallMs)].join(' '));
  if (report.sceneWalk.native && report.sceneWalk.native.error) console.log('native walk: ' + report.sceneWalk.native.error);
}
