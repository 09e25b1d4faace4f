// A picture of the page in headless chromium at a phone's size (390 x 844 at twice its pixels),
// with level 1 in play after a swap that scores. After scripts/build-web:
//
//   node tests/web/screenshot.mjs FILE.png [--width 390 --height 844]
import { serve, launch, open, waitForLine, Game } from './page.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const file = process.argv[2];
if (!file || file.startsWith('--')) {
  console.error('usage: node tests/web/screenshot.mjs FILE.png [--width W --height H]');
  process.exit(2);
}
const server = await serve();
const browser = await launch();
try {
  const context = await browser.createBrowserContext();
  const { page, lines } = await open(context, `${server.url}?seed=1`,
                                     { width: Number(arg('width', '390')), height: Number(arg('height', '844')) });
  const game = new Game(page);
  await waitForLine(lines, /scene "main"$/);
  await game.playLevelOne(lines);
  const swap = await game.scoringSwap();
  if (swap) {
    await page.touchscreen.touchStart(swap.from.x, swap.from.y);
    await page.touchscreen.touchMove(swap.to.x, swap.to.y);
    await page.touchscreen.touchEnd();
  }
  await new Promise((r) => setTimeout(r, 600));  // the cascade under way
  await page.screenshot({ path: file });
  console.log(`page screenshot written to ${file}`);
} finally {
  await browser.close();
  await server.close();
}
