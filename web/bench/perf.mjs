// The browser build's figures, measured in headless chromium on this machine: the download (raw and
// gzip-compressed), the time from navigation to the first title frame, the game's own CPU time per frame
// (performance.now around the frame call) on the area map and on an 8-wide board, and the wasm heap's
// peak. With a native game and a display (xvfb-run), the same two screens natively, side by side.
// usage: node web/bench/perf.mjs [NATIVE_GAME]
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, statSync, writeFileSync, mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {PAGE_FOLDER, load, openSession, playSolution, state, tap, waitFor} from '../tests/page.mjs';

const WIDE_STAGE = '2:19';  // the first 8-wide stage the build ships
const MEASURE_MS = 8000;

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

function native(game, args, clicks) {
  const shots = clicks.map(p => `sleep 2.5; wid=$(xdotool search --onlyvisible --name . | head -1); ` +
                                `xdotool mousemove --window "$wid" ${p} click 1;`).join(' ');
  const script = `"$0" "$@" --frames 900 --stats 2>&1 & pid=$!; ${shots} wait $pid`;
  const text = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1400x24', 'bash', '-c', script, game, ...args],
                            {encoding: 'utf8'});
  const m = /frame time avg ([\d.]+) ms/.exec(text);
  return m ? {meanMs: Number(m[1])} : {error: text.trim().split('\n').pop()};
}

const report = {download: sizes()};
const session = await openSession();
try {
  const {page, url} = session;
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
  report.wasmHeapPeakMiB = await page.evaluate(() => +(HEAP8.length / 1048576).toFixed(1));

  const game = process.argv[2];
  if (game) {
    const folder = mkdtempSync(join(tmpdir(), 'qp-native-'));
    for (const [name, bytes] of Object.entries(data)) writeFileSync(join(folder, name), Buffer.from(bytes));
    // The same screens natively: the map after a click on the title, and the stage opened directly.
    report.native = {
      areaMap: native(game, ['--data-dir', folder], ['300 500']),
      wideBoard: native(game, ['--data-dir', mkdtempSync(join(tmpdir(), 'qp-native-')), '--play-stage', WIDE_STAGE], []),
      note: 'mean over the whole run (the map: from the start, title and fade included)',
    };
  }
} finally {
  await session.close();
}
console.log(JSON.stringify(report, null, 2));
