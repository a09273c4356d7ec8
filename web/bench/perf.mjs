// The browser build's figures, measured in headless chromium on this machine: the download (raw and
// gzip-compressed), the time from navigation to the first title frame, the game's own CPU time per frame
// (performance.now around the frame call) on the area map and on an 8-wide board, the WebGL calls a frame
// of each makes (count and the page's time in them, by name, measured apart so the counting costs the
// frame times nothing), and the wasm heap's peak. With a native game and a display (xvfb-run), the same
// two screens natively (--stats' figures for the last scene: its steady frames), and a table side by side.
// usage: node web/bench/perf.mjs [NATIVE_GAME]      (./dev bench web builds both and runs it)
// QP_PERF_SHOTS=DIR keeps a screenshot of each screen measured (map.png, board.png and native-*.png), to see
// that both sides measured the same screen.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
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

const report = {download: sizes()};
const temporary = [];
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

  const game = process.argv[2];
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
console.log(JSON.stringify(report, null, 2));
// Side by side: the game's own CPU time per frame, browser against native, on the same two screens.
const row = (name, browser, nat) => console.log(
  [name.padEnd(12), `${browser.meanMs.toFixed(2)} / ${browser.p95Ms.toFixed(2)}`.padStart(16),
   String(browser.gl.callsPerFrame).padStart(9), `${(browser.gl.byName.getError || [0])[0]}`.padStart(10),
   (nat && nat.meanMs !== undefined ? `${nat.meanMs.toFixed(2)} / ${nat.p95Ms.toFixed(2)}` : '-').padStart(16)].join(' '));
console.log(['screen'.padEnd(12), 'browser mean/p95'.padStart(16), 'GL calls'.padStart(9), 'getError'.padStart(10),
             'native mean/p95'.padStart(16)].join(' ') + '   (ms of the game\'s own CPU per frame)');
row('area map', report.areaMap, report.native && report.native.areaMap);
row('8-wide board', report.wideBoard, report.native && report.native.wideBoard);
