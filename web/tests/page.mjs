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

export async function touch(page, type, points) {
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1})),
  });
  await client.detach();
}

export async function tap(page, [x, y]) {
  await touch(page, 'touchStart', [[x, y]]);
  await new Promise(done => setTimeout(done, 60));
  await touch(page, 'touchEnd', []);
}

const STEP = {U: [0, -1], D: [0, 1], R: [1, 0], L: [-1, 0]};

// A finger's flick: down, a few moves 60 CSS pixels along the direction, up.
export async function flick(page, [x, y], direction) {
  const [dx, dy] = STEP[direction];
  await touch(page, 'touchStart', [[x, y]]);
  for (let i = 1; i <= 4; ++i) {
    await new Promise(done => setTimeout(done, 20));
    await touch(page, 'touchMove', [[x + dx * 15 * i, y + dy * 15 * i]]);
  }
  await touch(page, 'touchEnd', []);
}

// Plays the puzzle on screen with its stored solution, waiting for each slide to settle.
export async function playSolution(page) {
  const start = await waitFor(page, 'a puzzle ready to play', s => s.scene === 'puzzle' && s.targets.board);
  const solution = start.puzzle.solution;
  if (!solution) throw new Error('the stage has no stored solution');
  for (const direction of solution) {
    const before = (await state(page)).frames;
    await flick(page, start.targets.board, direction);
    await waitFor(page, 'the slide to settle', s => s.frames > before + 45);
  }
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
