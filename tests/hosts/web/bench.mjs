// The web build's figures, in the same headless Chromium as the tests (not a test: it prints):
//   node bench.mjs --page BUILD_WEB/hosts/web
// level 10's three-star replay at 60 steps a second on a 960 x 540 canvas: the p99 interval
// of requestAnimationFrame, steps dropped after the first second; the .wasm's size; page open
// to the first menu frame; the wasm memory after the level; the browser's CPU (all its
// processes, as a share of one core) over 10 s of the idle menu and of level 10 paused.
import { execFileSync } from 'node:child_process';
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

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// CPU seconds used so far by the process `root` and everything it started, from /proc.
function cpuSeconds(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // After the command's name: state, ppid, ..., utime and stime (the 14th and 15th fields).
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, used] of ticks) {
    for (let p = pid; p; p = parent.get(p)) {
      if (p === root) {
        total += used;
        break;
      }
    }
  }
  return total / clockTicks;
}

// The browser's CPU over `seconds` of a page left alone once `settle` has run, as a
// percentage of one core.
async function idleCpu(browser, base, query, settle, seconds = 10) {
  const page = await openPage(browser, { width: 960, height: 540 });
  try {
    await openGame(page, base, query);
    await settle(page);
    const root = browser.process().pid;
    const before = cpuSeconds(root);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    return ((cpuSeconds(root) - before) / seconds) * 100;
  } finally {
    await page.close();
  }
}

const stepsOn = (page, count) => page.evaluate(() => Module._berry_steps_run()).then((from) =>
  page.waitForFunction((n) => Module._berry_steps_run() >= n, { timeout: 60000, polling: 50 },
                       from + count));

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

  const menu = await idleCpu(browser, base, '', (p) => stepsOn(p, 150));
  const paused = await idleCpu(browser, base, argsQuery(['--level', '10']), async (p) => {
    await stepsOn(p, 30);
    await p.keyboard.press('Escape');
    await stepsOn(p, 90);
  });
  console.log(`browser CPU over 10 s, % of one core: idle menu ${menu.toFixed(1)}, level 10 paused ${paused.toFixed(1)}`);
} finally {
  await browser.close();
  server.close();
}
