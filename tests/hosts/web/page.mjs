// The page itself: the first menu frame drawn on WebGL matches the desktop's software
// renderer, a phone held upright gets the turn hint over the paused game and the canvas
// follows the turn, a lost WebGL context comes back, a browser without WebGL is told so.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { argsQuery, launchBrowser, openGame, openPage } from './browser.mjs';

// Share of pixels of the canvas that differ from the PNG by more than 24 in any channel.
async function differingShare(page, png) {
  const url = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  return page.evaluate(async (pictureUrl) => {
    const picture = new Image();
    picture.src = pictureUrl;
    await picture.decode();
    const canvas = Module.canvas;
    const pixels = (source) => {
      const c = document.createElement('canvas');
      c.width = canvas.width;
      c.height = canvas.height;
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    if (picture.width !== canvas.width || picture.height !== canvas.height) return 1;
    const a = pixels(picture);
    const b = pixels(canvas);
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) {
      if (Math.abs(a[i] - b[i]) > 24 || Math.abs(a[i + 1] - b[i + 1]) > 24 ||
          Math.abs(a[i + 2] - b[i + 2]) > 24) differing++;
    }
    return differing / (a.length / 4);
  }, url);
}

// About what the desktop's resize tests allow (0.2 %): the two renderers round edges their
// own way, and text comes from two font rasterizers (SDL_ttf, stb_truetype); the menu differs
// in about 0.15 % of its pixels.
const kMenuTolerance = 0.005;

const steps = (page) => page.evaluate(() => Module._berry_steps_run());
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function run({ browser, base, desktop, check }) {
  await check('page: the first menu frame matches the desktop\'s software screenshot', async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berry-web-menu-'));
    const page = await openPage(browser);
    try {
      const png = path.join(work, 'menu.png');
      execFileSync(desktop, ['--headless', '--frames', '1', '--screenshot', png,
                             '--data-dir', path.join(work, 'data')], { stdio: 'pipe' });
      await openGame(page, base, 'readback=1&' + argsQuery(['--frames', '1']));
      await page.waitForFunction(() => BerryPage.done, { polling: 50 });
      const share = await differingShare(page, png);
      const differ = `${(share * 100).toFixed(2)} % of the pixels differ`;
      if (!(share < kMenuTolerance)) throw new Error(differ);
      console.log(`     (${differ})`);
      if (page.problems.length) throw new Error(page.problems.join('\n'));
    } finally {
      await page.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  await check('page: a phone held upright sees the turn hint over the paused game; turned, it plays at its pixel ratio', async () => {
    const page = await openPage(browser, { width: 412, height: 915, deviceScaleFactor: 2,
                                           isMobile: true, hasTouch: true });
    try {
      await page.goto(base, { waitUntil: 'load' });
      await page.waitForFunction(() => Module.calledRun &&
                                       !document.getElementById('turn').hidden,
                                 { timeout: 60000, polling: 50 });
      const before = await steps(page);
      await wait(400);
      if ((await steps(page)) !== before) throw new Error('the game runs behind the turn hint');
      await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2, isMobile: true,
                               hasTouch: true });
      await page.waitForFunction(() => document.getElementById('turn').hidden &&
                                       Module._berry_steps_run() > 10, { timeout: 20000, polling: 50 });
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      if (size[0] !== 1830 || size[1] !== 824) throw new Error(`the canvas is ${size}, not 1830 x 824`);
      if (page.problems.length) throw new Error(page.problems.join('\n'));
    } finally {
      await page.close();
    }
  });

  await check('page: a lost WebGL context comes back and the menu is drawn again', async () => {
    const page = await openPage(browser);
    try {
      await openGame(page, base, 'readback=1');
      const drawn = () => page.evaluate(() => {
        const gl = Module.canvas.getContext('webgl');
        const pixel = new Uint8Array(4);
        gl.readPixels(10, 10, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return Array.from(pixel);
      });
      const sky = await drawn();
      await page.evaluate(() => {
        const lose = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
        lose.loseContext();
        setTimeout(() => lose.restoreContext(), 300);
      });
      await wait(1500);
      const again = await drawn();
      if (again.some((v, i) => Math.abs(v - sky[i]) > 8)) {
        throw new Error(`the corner was ${sky} before the loss and is ${again} after`);
      }
      const error = await page.evaluate(() => BerryPage.errorText);
      if (error) throw new Error(error);
    } finally {
      await page.close();
    }
  });

  await check('page: a browser without WebGL is told so', async () => {
    const bare = await launchBrowser(['--disable-3d-apis']);
    try {
      const page = await openPage(bare);
      await page.goto(base, { waitUntil: 'load' });
      const text = await page.evaluate(() => document.getElementById('message').hidden ? ''
        : document.getElementById('message').textContent);
      if (!/WebGL/.test(text)) throw new Error(`the page shows "${text}"`);
    } finally {
      await bare.close();
    }
  });
}
