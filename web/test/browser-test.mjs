// The web build in a real browser, at a phone and a tablet shape with touch:
//   node web/test/browser-test.mjs build/web      (make web-test)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { SHAPES, launch, newGame, frameVariety } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.argv[2] || path.join(here, '../../build/web');
const solutions = JSON.parse(fs.readFileSync(path.join(here, '../../tools/level-solver/solutions.json'), 'utf8'));
const frames = process.env.CARROM_WEB_FRAMES; // a folder to keep the frames in, for a look

let server, url, browser;
before(async () => {
  const s = await serve(root);
  server = s.server;
  url = `http://127.0.0.1:${s.port}/`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const CONTENT = '/LevelCanvas/ScrollView/Content/LevelButton(Clone)';
const POPUP = [1, 2, 3].map((i) => `Coin>PopUp/Background/Star${i}`);
const BUTTON_STARS = [1, 2, 3].map((i) => `${CONTENT}/Stars/Star${i}/Full`);

async function shown(game, paths) {
  const q = await game.query(...paths);
  return paths.filter((p) => q.objects[p].found && q.objects[p].active && q.objects[p].alpha > 0.5).length;
}

async function save(game, name) {
  if (frames) fs.writeFileSync(path.join(frames, name), await game.page.screenshot());
}

// The first launch asks for consent; a player ticks the box and accepts.
async function acceptConsent(game) {
  for (const root of ['/PrivacyPolicyPopup(Clone)', '/PrivacyPolicyPopup']) {
    if (await game.point(`${root}/Panel/AcceptButton`)) {
      await game.tapObject(`${root}/Panel/Agree/AgreeToggle`);
      await game.tapObject(`${root}/Panel/AcceptButton`);
      await game.waitFor('consent popup closed', async () => !(await game.point(`${root}/Panel/AcceptButton`)));
      return;
    }
  }
}

for (const shape of SHAPES) {
  test(`${shape.name}: home draws, level 1 earns three stars by touch, a reload keeps them`, async () => {
    if (frames) fs.mkdirSync(frames, { recursive: true });
    const tag = shape.name.replace(/\W+/g, '-');
    const game = await newGame(browser, shape, url);
    try {
      await game.scene('HomeScene');
      const q = await game.query();
      assert.deepEqual(q.size, [shape.viewport.width * shape.deviceScaleFactor, shape.viewport.height * shape.deviceScaleFactor],
        'the drawing buffer follows the device pixel ratio');
      await game.page.waitForTimeout(1500); // the home screen's entrance animation
      const v = frameVariety(await game.screenshot());
      await save(game, `${tag}-home.png`);
      assert.ok(v.colours > 40 && v.darkShare < 0.5 && v.topShare < 0.6, `home frame looks blank: ${JSON.stringify(v)}`);

      await acceptConsent(game);
      await game.tapObject('/PlayButton');
      await game.scene('LevelSelect');
      assert.equal(await shown(game, BUTTON_STARS), 0, 'a fresh browser has no stars');
      await game.tapObject(CONTENT);
      await game.scene('TrickShot');
      await game.page.waitForTimeout(500);

      // A level plays the same on every shape, so the stored shot earns three stars on each.
      const [dx, dy] = solutions.Level1.drag;
      const from = await game.worldToPage(-dx / 2, -dy / 2);
      const to = await game.worldToPage(dx / 2, dy / 2);
      await game.drag(from, to);
      await game.waitFor('three stars in the result popup', async () => (await shown(game, POPUP)) === 3, 30000);
      await save(game, `${tag}-three-stars.png`);
      await game.saved();

      await game.page.reload();
      await game.firstFrame();
      await game.scene('HomeScene');
      await game.tapObject('/PlayButton');
      await game.scene('LevelSelect');
      await game.waitFor('level 1 shows its three stars after the reload', async () => (await shown(game, BUTTON_STARS)) === 3);

      // The browser's back gesture is the back key: level selection goes home.
      await game.page.goBack();
      await game.scene('HomeScene');
    } finally {
      await game.context.close();
    }
  });
}

test('the shop and the classic match open from the home screen and draw', async () => {
  const game = await newGame(browser, SHAPES[0], url);
  try {
    await game.scene('HomeScene');
    await acceptConsent(game);
    await game.tapObject('/HomeSceneScript/Overlay/HomeShopButton');
    await game.scene('Shop');
    await game.page.waitForTimeout(800);
    const shop = frameVariety(await game.screenshot());
    await save(game, 'phone-shop.png');
    assert.ok(shop.colours > 40 && shop.darkShare < 0.5, `shop frame looks blank: ${JSON.stringify(shop)}`);
    await game.page.goBack();
    await game.scene('HomeScene');

    await game.tapObject('/ClassicCanvas/ClassicButton');
    await game.tapObject('/ClassicCanvas/ClassicPanel/Panel/TwoPlayerStart');
    await game.scene('Gameplay');
    await game.page.waitForTimeout(800);
    const board = frameVariety(await game.screenshot());
    await save(game, 'phone-classic.png');
    assert.ok(board.colours > 40 && board.darkShare < 0.8, `classic frame looks blank: ${JSON.stringify(board)}`);
  } finally {
    await game.context.close();
  }
});

test('offline after the first visit: the service worker serves the game', async () => {
  const game = await newGame(browser, SHAPES[0], url);
  try {
    await game.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && navigator.serviceWorker.controller);
    }, null, { timeout: 30000 });
    await game.context.setOffline(true);
    await game.page.reload();
    await game.firstFrame();
    await game.scene('HomeScene');
    const manifest = await game.page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
  } finally {
    await game.context.close();
  }
});

test('a refused storage says so on screen, and the game still plays', async () => {
  const game = await newGame(browser, SHAPES[0]);
  try {
    await game.page.addInitScript(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('blocked by the test', 'SecurityError'); };
    });
    await game.open(url);
    await game.scene('HomeScene');
    const notice = game.page.locator('#storage-problem');
    await notice.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await notice.textContent(), /refused|full/);
  } finally {
    await game.context.close();
  }
});

test('the consent popup\'s privacy link opens the shipped page beside the game', async () => {
  const game = await newGame(browser, SHAPES[0], url);
  try {
    await game.scene('HomeScene');
    const opened = game.context.waitForEvent('page', { timeout: 10000 });
    await game.tapObject('/PrivacyPolicyPopup/Panel/PolicyLink');
    const page = await opened;
    await page.waitForLoadState();
    assert.match(page.url(), /\/assets\/Pages\/privacy\.html$/);
    assert.match(await page.title() + (await page.textContent('body')), /privacy/i);
  } finally {
    await game.context.close();
  }
});

test('a newly published version is taken up and the page offers a restart', async () => {
  // A copy of the build, published again with a new version.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'carrom-web-'));
  fs.cpSync(root, copy, { recursive: true });
  const s = await serve(copy);
  const game = await newGame(browser, SHAPES[0], `http://127.0.0.1:${s.port}/`);
  try {
    await game.page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && navigator.serviceWorker.controller);
    }, null, { timeout: 30000 });
    const sw = path.join(copy, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/var VERSION = '[^']*'/, "var VERSION = 'next'"));
    // Headless Chromium here takes about a minute to run this check right after the first install.
    await game.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await game.page.locator('#update').waitFor({ state: 'visible', timeout: 120000 });
    assert.ok(await game.page.evaluate(() => caches.has('carrom-next')), 'the new version has its own cache');
    await game.page.locator('#update').click();
    await game.page.waitForFunction(() => window.carromFirstFrameMs > 0 && document.getElementById('update').style.display !== 'block',
      null, { timeout: 60000 });
    assert.deepEqual(await game.page.evaluate(() => caches.keys()), ['carrom-next'], 'the old version\'s cache is gone');
  } finally {
    await game.context.close();
    s.server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
