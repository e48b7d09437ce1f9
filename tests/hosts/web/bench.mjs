// The web build's figures, in the same headless Chromium as the tests (not a test: it prints):
//   node bench.mjs --page BUILD_WEB/hosts/web
// level 10's three-star replay at 60 steps a second on a 960 x 540 canvas: the p99 interval
// of requestAnimationFrame, steps dropped after the first second; the .wasm's size; page open
// to the first menu frame; the wasm memory after the level.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { argsQuery, launchBrowser, openGame, openPage, servePage } from './browser.mjs';

const at = process.argv.indexOf('--page');
if (at < 0) {
  console.error('usage: node bench.mjs --page DIR');
  process.exit(2);
}
const pageDir = process.argv[at + 1];
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const script = fs.readFileSync(path.join(source, 'replays/level10-stars.txt'), 'utf8');
const frames = Number(/^#\s*frames:\s*(\d+)/m.exec(script)[1]);

const { server, url: base } = await servePage(pageDir);
const browser = await launchBrowser();
try {
  const opens = [];
  for (let i = 0; i < 5; i++) {
    const page = await openPage(browser);
    const started = Date.now();
    await openGame(page, base);
    opens.push(Date.now() - started);
    await page.close();
  }
  opens.sort((a, b) => a - b);

  const page = await openPage(browser, { width: 960, height: 540 });
  await openGame(page, base, argsQuery(['--level', '10', '--input', '/replay.txt',
                                        '--frames', String(frames)]), { '/replay.txt': script });
  await page.evaluate(() => {
    BerryPage.frameTimes = [];
    const record = (time) => {
      BerryPage.frameTimes.push([time, Module._berry_dropped_steps(), Module._berry_steps_run()]);
      if (!BerryPage.done) requestAnimationFrame(record);
    };
    requestAnimationFrame(record);
  });
  await page.waitForFunction(() => BerryPage.done, { timeout: 600000, polling: 500 });
  const result = await page.evaluate(() => ({ times: BerryPage.frameTimes,
                                              memory: wasmMemory.buffer.byteLength }));
  await page.close();

  const times = result.times;
  const intervals = times.slice(1).map((t, i) => t[0] - times[i][0]).sort((a, b) => a - b);
  const p = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
  const afterFirst = times.find((t) => t[0] - times[0][0] >= 1000);
  const dropped = times[times.length - 1][1] - (afterFirst ? afterFirst[1] : 0);
  const seconds = (times[times.length - 1][0] - times[0][0]) / 1000;
  const wasm = fs.statSync(path.join(pageDir, 'berry-run.wasm')).size;
  console.log(`level 10 three stars, ${frames} steps in ${seconds.toFixed(1)} s, ${intervals.length} frames`);
  console.log(`frame interval: median ${p(0.5).toFixed(2)} ms, p99 ${p(0.99).toFixed(2)} ms, max ${intervals[intervals.length - 1].toFixed(2)} ms`);
  console.log(`steps dropped after the first second: ${dropped}`);
  console.log(`wasm memory after the level: ${(result.memory / 1048576).toFixed(1)} MB`);
  console.log(`berry-run.wasm: ${wasm} bytes (${(wasm / 1048576).toFixed(3)} MB)`);
  console.log(`page open to the first menu frame: median ${opens[2]} ms, worst ${opens[4]} ms of 5`);
} finally {
  await browser.close();
  server.close();
}
