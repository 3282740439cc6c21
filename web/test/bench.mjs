// Figures of the web build, printed as BENCH lines:
//   web_download_mb       compressed bytes a first visit downloads (gzip, as a static host sends),
//                         including the offline cache's own check of every file
//   web_first_frame_ms    page open to the first drawn frame, warm (files from the offline cache)
//   web_frame_vs_native   level selection's frame time in the browser (the game's work in a frame,
//                         software renderer, drawing and showing it included) over the native
//                         software frame of the same screen at the same pixel size, same run
//   node web/test/bench.mjs build/web build/release/carrom      (make web-bench)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';
import { SHAPES, launch, newGame } from './browser.mjs';

const root = process.argv[2] || 'build/web';
const native = process.argv[3] || 'build/release/carrom';
const shape = SHAPES[0];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const bench = (name, value, unit) => console.log(`BENCH ${name} ${value.toFixed(2)} ${unit}`);

const { server, port, stats } = await serve(root);
const url = `http://127.0.0.1:${port}/`;
const browser = await launch();
try {
  const game = await newGame(browser, shape);
  stats.bytes = 0;
  await game.open(url);
  await game.page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }, null, { timeout: 60000 });
  await game.page.waitForTimeout(500);
  bench('web_download_mb', stats.bytes / 1e6, 'MB');

  const warm = [];
  for (let i = 0; i < 5; i++) {
    await game.page.reload();
    warm.push(await game.firstFrame());
  }
  console.log(`warm first frames: ${warm.map((x) => x.toFixed(0)).join(' ')} ms`);
  bench('web_first_frame_ms', median(warm), 'ms');

  // Level selection: the screen with the most on it (a grid of buttons, stars, labels, banner),
  // drawn with WebGL as players get it and with the software renderer the native figure uses.
  async function levelSelectFrame(query) {
    const g = await newGame(browser, shape, url + query);
    await g.scene('HomeScene');
    for (const r of ['/PrivacyPolicyPopup', '/PrivacyPolicyPopup(Clone)'])
      if (await g.point(`${r}/Panel/AcceptButton`)) {
        await g.tapObject(`${r}/Panel/Agree/AgreeToggle`);
        await g.tapObject(`${r}/Panel/AcceptButton`);
      }
    await g.tapObject('/PlayButton');
    await g.scene('LevelSelect');
    await g.page.waitForTimeout(2000);
    await g.page.evaluate(() => Module.ccall('carrom_web_reset_frame_stats', null, [], []));
    const f0 = (await g.query()).frames, t0 = Date.now();
    await g.page.waitForTimeout(5000);
    const q = await g.query();
    const frameMs = (Date.now() - t0) / (q.frames - f0);
    await g.context.close();
    return { workMs: q.frameMs, frameMs, size: q.size };
  }
  await game.context.close();
  const gl = await levelSelectFrame('?renderer=webgl');
  const sw = await levelSelectFrame('?renderer=software');
  const [w, h] = sw.size;

  // The native game headless draws every frame in software; the difference of two runs takes
  // start-up out.
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'carrom-bench-'));
  const run = (frames) => {
    const t = process.hrtime.bigint();
    execFileSync(native, ['--headless', '--quiet', '--size', `${w}x${h}`, '--scene', 'LevelSelect', '--frames', String(frames), '--data-dir', data],
      { env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' }, stdio: 'ignore' });
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  const short = median([run(30), run(30), run(30)]);
  const long = median([run(330), run(330), run(330)]);
  fs.rmSync(data, { recursive: true, force: true });
  const nativeMs = (long - short) / 300;
  console.log(`level selection at ${w}x${h}, ms a frame: native software ${nativeMs.toFixed(2)}; ` +
    `browser software ${sw.workMs.toFixed(2)} of work (${sw.frameMs.toFixed(2)} between frames); ` +
    `browser WebGL ${gl.workMs.toFixed(2)} of work (${gl.frameMs.toFixed(2)} between frames, the GPU side drawn on the CPU when the machine has no GPU)`);
  // The work of a frame against the work of a frame: the browser's interval is held to the
  // display's 60 Hz, so it cannot go under 16.7 ms whatever the frame costs.
  bench('web_frame_vs_native', sw.workMs / nativeMs, 'x');
} finally {
  await browser.close();
  server.close();
}
