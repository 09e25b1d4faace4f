// The browser build in Debian's chromium, headless, at a phone's size: the page comes up to the
// start screen in the browser's language, fingers reach level 1 and make a swap that scores, the
// back button is the back key, the in-page bot plays a level to the same line as the native bot,
// what it won is kept over a reload (also over one in the middle of a write), and a second tab is
// refused. Any console error fails the test it happens in.
//
//   node --test tests/web/       (after scripts/build-web; ORVANTA_NATIVE names the native
//                                 `orvanta` to compare the bot with, default build/ci/app/orvanta)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { repo, serve, launch, open, waitForLine, Game } from './page.mjs';

const native = process.env.ORVANTA_NATIVE || path.join(repo, 'build/ci/app/orvanta');

let server, browser;
test.before(async () => {
  server = await serve();
  browser = await launch();
});
test.after(async () => {
  await browser?.close();
  await server?.close();
});

// A page in a browser context of its own: a store of its own, empty at first.
async function fresh(query = '', options) {
  const context = await browser.createBrowserContext();
  const opened = await open(context, server.url + query, options);
  return { context, ...opened, game: new Game(opened.page) };
}

const startScreen = /^frame \d+ \([\d.]+ s\): scene "main"$/;

test('the page comes up to the start screen', async () => {
  const { context, lines, errors, game } = await fresh();
  await waitForLine(lines, startScreen);
  await game.shown('Play');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page speaks the browser\'s language', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['pt-BR', 'pt', 'en'] });
  });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url);
  await waitForLine(lines, /texts in pt_BR$/);
  await context.close();
});

test('taps reach level 1, and a drag makes a swap that scores', async () => {
  const { context, page, lines, errors, game } = await fresh('?seed=1');
  await waitForLine(lines, startScreen);
  await game.playLevelOne(lines);

  const swap = await game.scoringSwap();
  assert.ok(swap, 'the board offers a move');
  assert.equal(await game.score(), 0);
  const steps = 6;
  await page.touchscreen.touchStart(swap.from.x, swap.from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(swap.from.x + ((swap.to.x - swap.from.x) * i) / steps,
                                     swap.from.y + ((swap.to.y - swap.from.y) * i) / steps);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.touchscreen.touchEnd();
  const start = Date.now();
  while ((await game.score()) <= 0 && Date.now() - start < 10000) await new Promise((r) => setTimeout(r, 50));
  assert.ok((await game.score()) > 0, 'the swap scored');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the browser\'s back button is the back key, and the mouse taps too', async () => {
  // A page wider than high: the game is laid out lying down, and the taps find it there.
  const { context, page, lines, errors, game } = await fresh('', { touch: false, width: 1280, height: 800 });
  await waitForLine(lines, startScreen);
  await game.shown('Play');
  const [w, h] = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.width, r.height];
  });
  assert.ok(w > h, `the canvas is ${w} x ${h}`);
  assert.equal(await game.where('ExitPanel/Quit'), null);
  await page.goBack();
  await game.tap('ExitPanel/Stay', { mouse: true });
  const start = Date.now();
  while ((await game.where('ExitPanel/Stay')) && Date.now() - start < 5000) await new Promise((r) => setTimeout(r, 50));
  assert.equal(await game.where('ExitPanel/Stay'), null, 'Stay closed the exit panel');
  assert.ok(page.url().startsWith(server.url), 'the page stayed');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the game turns when the page turns, and taps find it where it is drawn', async () => {
  const { context, page, lines, errors, game } = await fresh();
  await waitForLine(lines, startScreen);
  const canvasShape = () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const c = document.getElementById('canvas');
    return { wide: r.width > r.height, drawnWide: c.width > c.height };
  });
  const standing = await game.shown('Play');
  assert.deepEqual(await canvasShape(), { wide: false, drawnWide: false });
  // Turned on its side: the canvas lies down, drawn at that shape, and the start screen is laid
  // out across it (Play stands right of the middle).
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const start = Date.now();
  while (!(await canvasShape()).drawnWide && Date.now() - start < 5000) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(await canvasShape(), { wide: true, drawnWide: true });
  const lying = await game.shown('Play');
  assert.ok(lying.x > 844 / 2, `Play at ${lying.x}, ${lying.y} (standing: ${standing.x}, ${standing.y})`);
  await game.tap('Play');
  await waitForLine(lines, /level 1: Map$/);
  // Upright again, the map is shown standing.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const back = Date.now();
  while ((await canvasShape()).drawnWide && Date.now() - back < 5000) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual(await canvasShape(), { wide: false, drawnWide: false });
  await game.shown('Level1');
  assert.deepEqual(errors, []);
  await context.close();
});

// The native bot's line for a level and seed, or null without a native build.
function nativeLine(level, seed) {
  if (!existsSync(native)) return null;
  const out = execFileSync(native, ['--headless', '--autoplay', '--level', String(level), '--seed', String(seed)],
                           { encoding: 'utf8' });
  return out.split('\n').find((l) => /^(win|lose) /.test(l));
}

test('the in-page bot plays to the native bot\'s line, and a reload keeps the win', async (t) => {
  // A seed the bot wins level 1 with (the levels' balance moves; the native bot says which).
  const level = 1;
  let seed = 1;
  while (seed < 50 && existsSync(native) && !/^win /.test(nativeLine(level, seed))) ++seed;
  const { context, page, lines, errors } = await fresh(`?autoplay=1&level=${level}&seed=${seed}`);
  await page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 60000 });
  const line = lines.find((l) => /^(win|lose) /.test(l));
  assert.ok(line, `the bot printed its line:\n${lines.join('\n')}`);
  assert.equal(await page.evaluate(() => Module.orvantaExitStatus), 0);
  if (existsSync(native)) {
    assert.equal(line, nativeLine(level, seed));
  } else {
    t.diagnostic(`no native orvanta at ${native}: the line is not compared`);
  }
  assert.match(line, /^win /, 'the bot wins this level and seed');

  // The same browser store, read by a page loaded anew.
  await page.goto(server.url + '?prefs=1');
  await page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 30000 });
  const stored = new Map(lines.filter((l) => l.split('\t').length === 3).map((l) => [l.split('\t')[0], l.split('\t')[2]]));
  const all = [...stored].join('\n');
  assert.equal(stored.get('ReachedLevel'), String(level + 1), `the next level is open:\n${all}`);
  assert.ok(Number(stored.get(`Level.${String(level).padStart(3, '0')}.StarsCount`)) > 0, `the stars are stored:\n${all}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second tab is refused while the first plays', async () => {
  const context = await browser.createBrowserContext();
  const first = await open(context, server.url);
  await waitForLine(first.lines, startScreen);
  const second = await open(context, server.url);
  await second.page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 30000 });
  assert.equal(await second.page.evaluate(() => Module.orvantaExitStatus), 7);
  assert.ok(second.lines.some((l) => /Another Orvanta is playing/.test(l)), second.lines.join('\n'));
  assert.ok(await second.page.$eval('#message', (m) => m.textContent.includes('another tab')));
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});

// The store as a page loaded anew lists it (?prefs=1): key to value.
async function storedPrefs(page, lines) {
  const from = lines.length;
  await page.goto(server.url + '?prefs=1');
  await page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 30000 });
  return new Map(lines.slice(from).filter((l) => l.split('\t').length === 3).map((l) => [l.split('\t')[0], l.split('\t')[2]]));
}

test('a reload while the store is being written keeps what was kept before', async () => {
  const context = await browser.createBrowserContext();
  const { page, lines, errors } = await open(context, `${server.url}?autoplay=1&level=1&seed=1`);
  await page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 60000 });
  const before = await storedPrefs(page, lines);
  assert.ok(before.has('ReachedLevel'), `the first game was kept:\n${[...before].join('\n')}`);

  // The next game's copy into the browser's database is held open (a transaction lives while it
  // has requests in flight), and the page is reloaded in the middle of it: the browser drops the
  // unfinished write whole.
  await page.evaluateOnNewDocument(() => {
    if (!location.search.includes('autoplay')) return;
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, options) {
      const tx = transaction.call(this, stores, mode, options);
      if (mode === 'readwrite') {
        const store = tx.objectStore(Array.isArray(stores) ? stores[0] : stores);
        const spin = () => { store.count().onsuccess = spin; };
        spin();
        window.__writing = true;
      }
      return tx;
    };
  });
  await page.goto(`${server.url}?autoplay=1&level=2&seed=1`);
  await page.waitForFunction(() => window.__writing === true, { timeout: 60000 });
  const errorsBefore = errors.length;
  const after = await storedPrefs(page, lines);
  assert.deepEqual([...after].sort(), [...before].sort(), 'the store is the one kept before the interrupted write');
  assert.deepEqual(errors.slice(errorsBefore), []);

  // The same game kept without the interruption changes the store: the write had something to lose.
  const again = await open(context, `${server.url}?autoplay=1&level=2&seed=1`);
  await again.page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 60000 });
  const kept = await storedPrefs(again.page, again.lines);
  assert.notDeepEqual([...kept].sort(), [...before].sort(), 'the second game is kept when nothing stops the write');
  assert.deepEqual(again.errors, []);
  await context.close();
});
