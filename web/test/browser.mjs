// Drives the web build in Debian's Chromium (headless) through playwright-core: a phone or
// tablet shape with touch, real touches through the browser's input path, and a look at the
// running game through the page's read-only automation view (carrom_web_query).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import zlib from 'node:zlib';

export const SHAPES = [
  { name: 'phone 390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'tablet 768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
];

export async function launch() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox needs user namespaces that root in a container does not get.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, args });
}

export async function newGame(browser, shape, url) {
  const context = await browser.newContext({
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  const game = new Game(context, page, log);
  if (url) await game.open(url);
  return game;
}

export class Game {
  constructor(context, page, log) { this.context = context; this.page = page; this.log = log; }

  async open(url) {
    await this.page.goto(url);
    await this.firstFrame();
  }

  async firstFrame(timeout = 60000) {
    await this.page.waitForFunction(() => window.carromFirstFrameMs > 0, null, { timeout });
    return this.page.evaluate(() => window.carromFirstFrameMs);
  }

  query(...paths) {
    return this.page.evaluate((p) => JSON.parse(Module.ccall('carrom_web_query', 'string', ['string'], [p])), paths.join('|'));
  }

  async waitFor(what, cond, timeout = 20000) {
    const end = Date.now() + timeout;
    let last;
    while (Date.now() < end) {
      last = await cond();
      if (last) return last;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}; log tail:\n${this.log.slice(-15).join('\n')}`);
  }

  async scene(name, timeout) {
    await this.waitFor(`scene ${name}`, async () => (await this.query()).scene === name, timeout);
    // Let the scene's first frames run (its objects start, its canvas lays out).
    const f = (await this.query()).frames;
    await this.waitFor('frames', async () => (await this.query()).frames > f + 5);
  }

  async point(path) {
    const q = await this.query(path);
    const o = q.objects[path];
    return o.found && o.active && o.point ? { x: o.point[0], y: o.point[1] } : null;
  }

  async touch(type, points) {
    const cdp = this._cdp || (this._cdp = await this.context.newCDPSession(this.page));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
  }

  async tapObject(path) {
    const p = await this.waitFor(`${path} on screen`, () => this.point(path));
    await this.touch('touchStart', [p]);
    await this.page.waitForTimeout(80);
    await this.touch('touchEnd', []);
    return p;
  }

  /** A finger drag between two page points, in even steps about a frame apart. */
  async drag(from, to, steps = 6) {
    await this.touch('touchStart', [from]);
    for (let i = 1; i <= steps; i++) {
      await this.page.waitForTimeout(20);
      await this.touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps }]);
    }
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
  }

  worldToPage(x, y) {
    return this.page.evaluate(([a, b]) => {
      const p = JSON.parse(Module.ccall('carrom_web_world_to_page', 'string', ['number', 'number'], [a, b]));
      return p && { x: p[0], y: p[1] };
    }, [x, y]);
  }

  /** Waits until the data folder's last change has reached the browser's storage. */
  async saved() {
    await this.waitFor('storage written through', () => this.page.evaluate(() => !Module.carromStorageBusy()));
  }

  async screenshot() { return decodePng(await this.page.screenshot()); }
}

/** RGBA pixels of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are). */
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); colorType = data[9]; }
    if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = 0;
      if (filter === 1) v = a;
      else if (filter === 2) v = b;
      else if (filter === 3) v = (a + b) >> 1;
      else if (filter === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + v) & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * bpp];
      out[(y * width + x) * 4 + 1] = line[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = line[x * bpp + 2];
      out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

/** How much of a picture is drawn: distinct colours (to 4 bits a channel) and the share of pixels
 *  that are neither near-black nor one flat colour. */
export function frameVariety({ pixels }) {
  const colours = new Map();
  let dark = 0;
  const n = pixels.length / 4;
  for (let i = 0; i < pixels.length; i += 4) {
    const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
    colours.set(key, (colours.get(key) || 0) + 1);
    if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 30) dark++;
  }
  const top = Math.max(...colours.values());
  return { colours: colours.size, darkShare: dark / n, topShare: top / n };
}
