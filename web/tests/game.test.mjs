// The game in a real browser (Debian's chromium, headless) on a phone-sized page with touch: the title
// drawn, the first run from the title through the tutorial area to the map, progress kept over reloads,
// a map stage played to its stars, and a hidden page pausing the game and its sound.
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
