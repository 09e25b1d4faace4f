// The browser build measured next to the native one (a benchmark, not a test: it prints figures
// and judges nothing). After scripts/build-web and scripts/run-tests:
//
//   node tests/web/bench.mjs [--native build/ci/app/orvanta] [--native-bench build/ci/bench/bench_drawn_frame]
//                            [--level 1] [--seed 1] [--runs 5]
//
// - start-up: from the page's navigation to its first frame (the splash) and to the start
//   screen, the median of several loads with an empty browser cache and store; the splash
//   itself waits its LoadDelay before the start screen, natively too (shown beside);
// - download: the page's files, gzip -9, and in all;
// - a frame during a cascade: the work of each animation frame (the game's frame and its drawing)
//   from a swap that scores until the board rests, in the page; and the frame of the bot's
//   headless game (moves and cascades, the same frames in both builds), page next to native, and
//   a native drawn frame of a cascade on a screen of the page's size (bench/drawn_frame.cpp);
// - a bot game: the in-page bot's game of --level/--seed next to the native bot's.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { repo, webDir, serve, launch, open, waitForLine, Game } from './page.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const native = arg('native', path.join(repo, 'build/ci/app/orvanta'));
const nativeBench = arg('native-bench', path.join(repo, 'build/ci/bench/bench_drawn_frame'));
const level = Number(arg('level', '1')), seed = Number(arg('seed', '1')), runs = Number(arg('runs', '5'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// Each frame's work and the moments of console lines, seen from inside the page.
const instrument = () => {
  window.__marks = [];
  window.__frames = [];
  const log = console.log.bind(console);
  console.log = (...a) => { window.__marks.push([performance.now(), String(a[0])]); log(...a); };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.__frames.push([start, performance.now() - start]);
  });
};

const server = await serve();
const browser = await launch();
const report = [];

// Start-up.
const first = [], main = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(instrument);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url);
  await waitForLine(lines, /scene "main"$/);
  const marks = await page.evaluate(() => window.__marks);
  const at = (re) => marks.find(([, l]) => re.test(l))?.[0];
  first.push(at(/scene "splash"$/));
  main.push(at(/scene "main"$/));
  await context.close();
}
const nativeSplash = execFileSync(native, ['--headless', '--seconds', '10'], { encoding: 'utf8' })
  .split('\n').find((l) => /scene "main"/.test(l));
report.push(['page load to the first frame (splash)', ms(median(first)), '']);
report.push(['page load to the start screen', ms(median(main)), `native headless: ${nativeSplash.match(/\(([\d.]+ s)\)/)[1]} of game time (the splash's wait)`]);

// Download size.
let total = 0;
const sizes = [];
for (const f of ['index.html', 'orvanta.js', 'orvanta.wasm', 'orvanta.data']) {
  const bytes = readFileSync(path.join(webDir, f));
  const z = gzipSync(bytes, { level: 9 }).length;
  total += z;
  sizes.push(`${f} ${(z / 1e6).toFixed(2)}`);
}
report.push(['download, gzip -9', `${(total / 1e6).toFixed(2)} MB`, sizes.join(', ')]);

// Frames of a cascade in the page, drawn.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(instrument);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(`${server.url}?seed=${seed}`);
  const game = new Game(page);
  await waitForLine(lines, /scene "main"$/);
  await game.playLevelOne(lines);
  const swap = await game.scoringSwap();
  await new Promise((r) => setTimeout(r, 1000));
  const before = await page.evaluate(() => performance.now());
  const rest = await page.evaluate(() => window.__frames.slice(-60).map(([, d]) => d));
  await page.touchscreen.touchStart(swap.from.x, swap.from.y);
  await page.touchscreen.touchMove((swap.from.x + swap.to.x) / 2, (swap.from.y + swap.to.y) / 2);
  await page.touchscreen.touchMove(swap.to.x, swap.to.y);
  await page.touchscreen.touchEnd();
  await new Promise((r) => setTimeout(r, 2500));
  const cascade = await page.evaluate((t) => window.__frames.filter(([s]) => s >= t).map(([, d]) => d), before);
  report.push(['frame at rest in a level (page, drawn)', `${ms(median(rest))} median`, '']);
  report.push(['frame during a cascade (page, drawn)', `${ms(median(cascade))} median, ${ms(Math.max(...cascade))} longest`,
               `${cascade.length} frames in 2.5 s after the swap (score ${await game.score()})`]);
  // The same frames natively: the drawn-frame benchmark on a screen of the page's size.
  if (existsSync(nativeBench)) {
    const out = execFileSync(nativeBench, ['--benchmark_filter=BM_DrawnLevelFrame/1/780/1387', '--benchmark_format=json'],
                             { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const us = JSON.parse(out).benchmarks[0].cascade_frame_us;
    report.push(['frame during a cascade (native, drawn)', ms(us / 1000),
                 `page ${(median(cascade) / (us / 1000)).toFixed(1)}x native (goal: at most 3x)`]);
  } else {
    report.push(['frame during a cascade (native, drawn)', 'not measured', `build ${nativeBench} for it`]);
  }
  await context.close();
}

// A bot game: the page's bot and the native one, the same game.
{
  const times = [];
  let line = '';
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${server.url}?autoplay=1&level=${level}&seed=${seed}`);
    await page.waitForFunction(() => Module.orvantaExitStatus !== undefined, { timeout: 120000 });
    times.push(await page.evaluate(() => Module.orvantaEndedAt - Module.orvantaStartedAt));
    line = lines.find((l) => /^(win|lose) /.test(l));
    await context.close();
  }
  const nativeTimes = [];
  let nativeLine = '';
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    const out = execFileSync(native, ['--headless', '--autoplay', '--level', String(level), '--seed', String(seed)], { encoding: 'utf8' });
    nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e6);
    nativeLine = out.split('\n')[0];
  }
  report.push([`bot game, level ${level} seed ${seed}`, `${ms(median(times))} page (its main)`, `${ms(median(nativeTimes))} native (whole process), ${(median(times) / median(nativeTimes)).toFixed(1)}x; lines ${line === nativeLine ? 'equal' : 'DIFFER'}: ${line}`]);
}

await browser.close();
await server.close();
const width = Math.max(...report.map(([a]) => a.length));
for (const [what, figure, note] of report) console.log(`${what.padEnd(width)}  ${figure}${note ? `   (${note})` : ''}`);
