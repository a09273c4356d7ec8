// The game in a real browser (Debian's chromium, headless) on a phone-sized page with touch: the title
// drawn, the first run from the title through the tutorial area to the map, progress kept over reloads,
// the map shown after its fade only with every picture decoded by the browser, the browser's decoder's
// pixels, a map stage played to its stars, and a hidden page pausing the game and its sound.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {cssOfDesign, flick, load, openSession, packagedPixelsAt, playSolution, screenPixelsAt, state, tap,
        waitFor} from './page.mjs';

let session;
before(async () => { session = await openSession(); });
after(async () => { if (session) await session.close(); });

const RESULT_PERFECT = 2;
const near = (a, b, tolerance) => a.slice(0, 3).every((v, i) => Math.abs(v - b[i]) <= tolerance);

test('the title draws its logo where the design puts it', async () => {
  const {page, url} = session;
  const title = await load(page, url);
  assert.equal(title.notice, '', 'the browser keeps the progress');
  // The logo's centre is at (375, 1110) in design units; opaque points of the picture are compared
  // with the same points on the screen.
  const fractions = [[0.5, 0.5], [0.3, 0.5], [0.7, 0.5], [0.5, 0.35], [0.5, 0.65], [0.2, 0.45], [0.8, 0.55]];
  const logo = await packagedPixelsAt(page, 'image/title/title_logo.png', fractions);
  const scale = title.view.scaleX / title.view.ratio;  // CSS pixels per design unit
  const points = fractions.map(([fx, fy]) => {
    const [cx, cy] = cssOfDesign(title.view, [375, 1110]);
    return [cx + (fx - 0.5) * logo.width * scale, cy + (fy - 0.5) * logo.height * scale];
  });
  const screen = await screenPixelsAt(page, points);
  let compared = 0;
  fractions.forEach((at, i) => {
    if (logo.pixels[i][3] < 250) return;  // see-through there: the background shows
    ++compared;
    assert.ok(near(screen[i], logo.pixels[i], 48),
              `logo at ${at}: screen ${screen[i]} where the picture has ${logo.pixels[i]}`);
  });
  assert.ok(compared >= 3, `only ${compared} opaque points of the logo to compare`);
});

test('a first run goes from the title through the tutorial area to the map, and stays there', async () => {
  const {page, url} = session;
  let s = await state(page);
  await tap(page, [195, 600]);
  s = await waitFor(page, 'the invitation', s => s.scene === 'tutorial_area' && s.targets.invitation_button);
  assert.equal(s.tutorialDone, false);
  const audio = await page.evaluate(() => Module.qpAudio.context.state);
  assert.equal(audio, 'running', 'the first touch starts the sound');

  await tap(page, s.targets.invitation_button);
  s = await waitFor(page, 'the stage square', s => s.scene === 'tutorial_area' && !s.targets.invitation_button &&
                                                   s.targets.stage_square);
  await tap(page, s.targets.stage_square);
  s = await playSolution(page);
  assert.equal(s.puzzle.area, 99999);
  assert.equal(s.puzzle.result, RESULT_PERFECT);

  s = await waitFor(page, 'the back button of the clear', s => s.targets.clear_back);
  await tap(page, s.targets.clear_back);
  s = await waitFor(page, 'the map after the walk out', s => s.scene === 'area', 30000);
  assert.equal(s.tutorialDone, true);
  // The map's explanation on the first visit: page through it and close it.
  for (let i = 0; i < 10; ++i) {
    s = await waitFor(page, 'the explanation', s => s.targets.explanation_next || s.targets.explanation_close);
    if (s.targets.explanation_close) break;
    await tap(page, s.targets.explanation_next);
    await new Promise(done => setTimeout(done, 400));
  }
  await tap(page, s.targets.explanation_close);
  await waitFor(page, 'the explanation to close', s => !s.targets.explanation_close);

  // A reload right after: the title leads to the map, not to the tutorial area again.
  s = await load(page, url);
  assert.equal(s.tutorialDone, true);
  await tap(page, [195, 600]);
  s = await waitFor(page, 'the map', s => s.scene === 'area' && s.targets.stage_1);
  assert.equal(s.targets.explanation_close, undefined, 'the explanation is shown once');
});

test('the map brought in by a fade shows only once the browser has decoded every picture of it', async () => {
  const {page, url} = session;
  // The title, then the map (the tutorial area is done), with every picture the browser decodes held back
  // for 3 s, longer than the whole 1.5 s fade, as a slow phone might take: the fade holds its covered middle
  // until the map's twelve tiles, its sheets and its residents are handed in, so no picture is decoded
  // while it is drawn.
  await load(page, url);
  await page.evaluate(() => {
    const decode = Module.qpUndelayedDecode = Module.qpDecodePicture;
    Module.qpDecodePicture = async data => {
      const picture = await decode(data);
      await new Promise(done => setTimeout(done, 3000));
      return picture;
    };
  });
  await tap(page, [195, 600]);
  const fading = await waitFor(page, 'the fade', s => s.changing);
  const start = Date.now();
  const shown = await waitFor(page, 'the map', s => s.scene === 'area' && !s.changing && s.targets.stage_1);
  await page.evaluate(() => { Module.qpDecodePicture = Module.qpUndelayedDecode; });
  assert.ok(Date.now() - start >= 2500, `the map showed ${Date.now() - start} ms into the fade`);
  assert.ok(shown.pictures.fromBrowser >= fading.pictures.fromBrowser + 12,
            `${shown.pictures.fromBrowser - fading.pictures.fromBrowser} pictures from the browser's decoder`);
  assert.equal(shown.pictures.lateDecodes, fading.pictures.lateDecodes, 'pictures decoded while being drawn');
  assert.equal(shown.pictures.loading, false);
});

test("the browser's decoder gives a picture's own straight-alpha pixels", async () => {
  const {page} = session;
  // The page's decoder against the browser's canvas, which keeps premultiplied pixels: alpha exact, colour
  // within what premultiplying loses at that alpha.
  const result = await page.evaluate(async file => {
    const bytes = FS.readFile('/assets/' + file);
    const decoded = await Module.qpDecodePicture(bytes);
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d', {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    const canvas = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let partial = 0, wrong = [];
    for (let i = 0; i < canvas.length; i += 4) {
      const alpha = canvas[i + 3];
      if (alpha > 0 && alpha < 255) ++partial;
      const tolerance = alpha === 0 ? 255 : Math.ceil(255 / alpha);
      const off = [0, 1, 2].some(c => Math.abs(decoded.pixels[i + c] - canvas[i + c]) > tolerance) ||
                  decoded.pixels[i + 3] !== alpha;
      if (off && wrong.length < 5) wrong.push([i / 4, Array.from(decoded.pixels.slice(i, i + 4)), Array.from(canvas.slice(i, i + 4))]);
    }
    return {size: [decoded.width, decoded.height], expected: [bitmap.width, bitmap.height], partial, wrong};
  }, 'image/title/title_logo.png');
  assert.deepEqual(result.size, result.expected);
  assert.ok(result.partial > 100, `only ${result.partial} partly transparent pixels to compare`);
  assert.deepEqual(result.wrong, [], 'pixels (index, decoded, canvas) that differ');
});

test('a map stage played with its stored solution keeps its two stars over a reload', async () => {
  const {page, url} = session;
  let s = await waitFor(page, 'the map', s => s.scene === 'area' && s.targets.stage_1);
  await tap(page, s.targets.stage_1);
  s = await waitFor(page, 'the play dialog', s => s.targets.play_button);
  await tap(page, s.targets.play_button);
  s = await playSolution(page);
  assert.deepEqual([s.puzzle.area, s.puzzle.stage, s.puzzle.result], [1, 1, RESULT_PERFECT]);
  // Reloaded at once, while the clear still plays.
  await load(page, url);
  assert.equal(await page.evaluate(() => Module._qp_probe_stars(1, 1)), 2);
});

test('a hidden page pauses the game and its sound, and a shown one goes on', async () => {
  const {page} = session;
  const setHidden = hidden => page.evaluate(value => {
    // The tab itself cannot be hidden in a headless browser: the document says so, as a real switch would.
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => value});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => value ? 'hidden' : 'visible'});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await tap(page, [195, 600]);  // a touch lets the sound start
  await waitFor(page, 'sound', () => true);
  await setHidden(true);
  let s = await waitFor(page, 'the pause', s => s.paused);
  const frames = s.frames;
  await new Promise(done => setTimeout(done, 300));
  s = await state(page);
  assert.equal(s.frames, frames, 'no frame runs while hidden');
  await page.waitForFunction(() => Module.qpAudio.context.state === 'suspended', {timeout: 5000});

  await setHidden(false);
  s = await waitFor(page, 'frames again', s => !s.paused && s.frames > frames + 10);
  await page.waitForFunction(() => Module.qpAudio.context.state === 'running', {timeout: 5000});
  assert.deepEqual(session.errors.filter(e => !/favicon/.test(e)), [], 'no errors on the page');
});

test('a store the browser refuses, or one another tab holds, is said on the title and the game plays on',
     async () => {
  const {page, url} = session;
  const cases = [
    {name: 'storage switched off', expect: /does not let the game save/, prepare: p => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('denied', 'SecurityError'); }});
    })},
    {name: 'a second tab', expect: /open in another tab/, prepare: async () => {}},
  ];
  await load(page, url);  // the first tab holds the store
  for (const c of cases) {
    const other = await page.browser().newPage();
    await other.emulate({viewport: page.viewport(), userAgent: await page.browser().userAgent()});
    await c.prepare(other);
    const s = await load(other, url);
    assert.match(s.notice, c.expect, c.name);
    const message = await waitFor(other, 'the title', s => s.scene === 'title');
    assert.ok(message.frames > 0, c.name);
    await tap(other, [195, 600]);
    await waitFor(other, `play goes on (${c.name})`, s => s.scene !== 'title' && !s.changing);
    await other.close();
  }
});
