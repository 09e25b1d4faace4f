// What the browser tests and the benchmark share: a server of build/web/ on 127.0.0.1, Debian's
// chromium through puppeteer-core (which never downloads a browser), and a page whose console
// lines are kept.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.join(repo, 'build/web');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// Serves build/web/ on a free port of 127.0.0.1; resolves to { url, close }.
export function serve(dir = webDir) {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && existsSync(candidate)) return candidate;
  }
  try { return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(); } catch { return ''; }
}

export async function launch() {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('Debian\'s chromium is not installed: run scripts/install-deps');
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
                '--autoplay-policy=user-gesture-required', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  return puppeteer.launch({ executablePath, args, headless: true });
}

// A page whose console lines (and page errors) are kept in `lines`, `errors`.
export async function open(browser, url, { width = 390, height = 844, touch = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 2, isMobile: touch, hasTouch: touch });
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e.stack || e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(url);
  return { page, lines, errors };
}

// Resolves once a console line matches `pattern` (a RegExp), or rejects after `ms`.
export async function waitForLine(lines, pattern, ms = 20000) {
  const start = Date.now();
  for (;;) {
    const found = lines.find((l) => pattern.test(l));
    if (found) return found;
    if (Date.now() - start > ms) throw new Error(`no console line matched ${pattern} in ${ms} ms; lines:\n${lines.join('\n')}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The page's game, asked through its test hooks (web/test_hooks.cpp).
export class Game {
  constructor(page) { this.page = page; }

  // Where the game shows `target` now, in the page's CSS pixels; null when it is not shown.
  async where(target) {
    return this.page.evaluate((target) => {
      const text = Module.orvantaAsk('tap_point', target);
      if (!text) return null;
      const [x, y] = JSON.parse(text);
      const r = document.getElementById('canvas').getBoundingClientRect();
      // The game's screen is 720 x 1280, or 1280 x 720 when the page laid it out lying down.
      const [w, h] = r.width > r.height ? [1280, 720] : [720, 1280];
      return { x: r.left + (x / w) * r.width, y: r.top + ((h - y) / h) * r.height };
    }, target);
  }

  // Waits until `target` is shown and has stayed where it is for a moment (a popup opening
  // moves); a full-screen ad over it is closed as a player closes it, once it can be. Resolves to
  // where it is.
  async shown(target, { ms = 20000 } = {}) {
    const start = Date.now();
    let last = null, since = 0;
    for (;;) {
      const at = await this.where(target);
      if (at && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
        if (Date.now() - since > 700) return at;
      } else {
        since = Date.now();
      }
      if (!at) await this.closeAd();
      last = at;
      if (Date.now() - start > ms) throw new Error(`"${target}" was not shown within ${ms} ms`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Taps `target` with a finger (or clicks it with the mouse) once it is shown.
  async tap(target, { mouse = false, ms = 20000 } = {}) {
    const at = await this.shown(target, { ms });
    if (mouse) await this.page.mouse.click(at.x, at.y);
    else await this.page.touchscreen.tap(at.x, at.y);
    return at;
  }

  // From the start screen to level 1 in play, as a player taps there (`lines`: the page's console).
  async playLevelOne(lines) {
    await this.tap('Play');
    await waitForLine(lines, /level 1: Map$/);
    await this.tap('Level1');
    await this.tap('MenuPlay/Image/Play');
    await waitForLine(lines, /level 1: Playing$/);
  }

  // Taps the close control of a full-screen ad if one is up and can be closed.
  async closeAd() {
    const close = await this.where('FullScreenAd/Close');
    if (close) await this.page.touchscreen.tap(close.x, close.y);
  }

  // A swap on the board that lines up pieces, as two points in CSS pixels, once the board is
  // in view with nothing over it (a full-screen ad is closed first).
  async scoringSwap(ms = 15000) {
    const start = Date.now();
    for (;;) {
      const swap = await this.swapNow();
      if (swap || Date.now() - start > ms) return swap;
      await this.closeAd();
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  async swapNow() {
    return this.page.evaluate(() => {
      const text = Module.orvantaAsk('scoring_swap');
      if (!text) return null;
      const [ax, ay, bx, by] = JSON.parse(text);
      const r = document.getElementById('canvas').getBoundingClientRect();
      const [w, h] = r.width > r.height ? [1280, 720] : [720, 1280];
      const css = (x, y) => ({ x: r.left + (x / w) * r.width, y: r.top + ((h - y) / h) * r.height });
      return { from: css(ax, ay), to: css(bx, by) };
    });
  }

  async score() { return this.page.evaluate(() => Module.orvantaAsk('score')); }
}
