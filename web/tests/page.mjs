// The browser tests' helpers: Debian's chromium started headless by puppeteer-core (no browser of its
// own is downloaded), a phone-sized page with touch, the game's probe, and touches made as a finger
// makes them (through the DevTools protocol's touch events).
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {startServer} from '../serve.mjs';

const REPO = resolve(fileURLToPath(import.meta.url), '../../..');
export const PAGE_FOLDER = process.env.QP_WEB_DIR || join(REPO, 'build/web');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

// A server, a browser with its own profile (so its storage starts empty) and one page, all ended by close().
export async function openSession() {
  const server = await startServer(PAGE_FOLDER);
  const profile = mkdtempSync(join(tmpdir(), 'qp-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: await browser.userAgent()});
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    page, url, errors,
    async close() {
      await browser.close();
      await new Promise(done => server.close(done));
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

export async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('qp_probe_state', 'string')));
}

// Waits until `accept(state)` holds (checked every 50 ms); fails naming `what` and the last state.
export async function waitFor(page, what, accept, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await state(page);
      if (accept(last)) return last;
    } catch (e) {
      last = String(e);  // the module is still loading
    }
    await new Promise(done => setTimeout(done, 50));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

export async function load(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  return waitFor(page, 'the title', s => s.scene === 'title' && s.frames > 30, 60000);
}

// Touches go through puppeteer's touchscreen: the DevTools protocol's touch events, as a finger makes them.
export async function tap(page, [x, y]) {
  await page.touchscreen.touchStart(x, y);
  await new Promise(done => setTimeout(done, 60));
  await page.touchscreen.touchEnd();
}

const STEP = {U: [0, -1], D: [0, 1], R: [1, 0], L: [-1, 0]};

// A finger's flick: down, a few moves 60 CSS pixels along the direction, up.
export async function flick(page, [x, y], direction) {
  const [dx, dy] = STEP[direction];
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 4; ++i) {
    await new Promise(done => setTimeout(done, 20));
    await page.touchscreen.touchMove(x + dx * 15 * i, y + dy * 15 * i);
  }
  await page.touchscreen.touchEnd();
}

// Plays the puzzle on screen with its stored solution as a person would: a guide that pops up is paged
// through and closed with its buttons, and each flick waits for the board to settle.
export async function playSolution(page) {
  const start = await waitFor(page, 'a puzzle', s => s.scene === 'puzzle');
  const solution = start.puzzle.solution;
  if (!solution) throw new Error('the stage has no stored solution');
  const ready = async () => {
    for (;;) {
      const s = await waitFor(page, 'the board or a guide',
                              s => s.targets.board || s.targets.dialog_dismiss || (s.puzzle && s.puzzle.decided));
      if (!s.targets.dialog_dismiss) return s;
      await tap(page, s.targets.dialog_dismiss);
      await waitFor(page, 'the guide to turn', t => t.frames > s.frames + 20);
    }
  };
  for (const direction of solution) {
    const s = await ready();
    if (s.puzzle.decided) break;
    await flick(page, s.targets.board, direction);
    // The slide starts in the frames after the finger lifts; the board is ready again after it.
    await waitFor(page, 'the slide', t => t.frames > s.frames + 30 || t.puzzle.decided, 5000);
  }
  await ready();
  return waitFor(page, 'the result', s => s.puzzle && s.puzzle.decided, 20000);
}

// A design point (y up) in CSS pixels, as the probe's view mapping gives it.
export function cssOfDesign(view, [x, y]) {
  return [(x * view.scaleX + view.x) / view.ratio, (view.frameHeight - (y * view.scaleY + view.y)) / view.ratio];
}

// Pixels of the page as the player sees it, at CSS points: the screenshot (in device pixels) decoded
// by the browser's own PNG decoder.
export async function screenPixelsAt(page, points) {
  const png = await page.screenshot({encoding: 'base64'});
  const ratio = PHONE.deviceScaleFactor;
  return page.evaluate(async (data, at, scale) => {
    const picture = new Image();
    picture.src = 'data:image/png;base64,' + data;
    await picture.decode();
    const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    context.drawImage(picture, 0, 0);
    return at.map(([x, y]) => Array.from(context.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data));
  }, png, points, ratio);
}

// A packaged picture's size and its pixels at points given as fractions of its size.
export async function packagedPixelsAt(page, path, fractions) {
  return page.evaluate(async (file, at) => {
    const bytes = FS.readFile('/assets/' + file);
    const picture = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    context.drawImage(picture, 0, 0);
    const pixels = at.map(([fx, fy]) =>
      Array.from(context.getImageData(Math.floor(fx * (picture.width - 1)), Math.floor(fy * (picture.height - 1)), 1, 1).data));
    return {width: picture.width, height: picture.height, pixels};
  }, path, fractions);
}
