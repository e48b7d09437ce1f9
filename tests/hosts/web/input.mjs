// A player's input reaches the level: two fingers on the on-screen buttons (hold right, tap
// jump), the mouse as one finger, the desktop's keys, a gamepad; the browser's Back pauses
// and resumes.
import { argsQuery, openGame, openPage } from './browser.mjs';

const frames = 200;

async function box(page, name) {
  const json = await page.evaluate((n) => UTF8ToString(Module.ccall('berry_widget_box', 'number',
                                                                  ['string'], [n])), name);
  if (!json) throw new Error(`no shown widget ${name}`);
  const b = JSON.parse(json);
  // Canvas pixels to CSS pixels.
  const ratio = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  return { x: (b.x + b.width / 2) / ratio, y: (b.y + b.height / 2) / ratio };
}

async function trace(page) {
  await page.waitForFunction(() => BerryPage.done, { timeout: 60000, polling: 100 });
  const text = await page.evaluate(() => FS.readFile('/t/trace.jsonl', { encoding: 'utf8' }));
  return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Before the page loads: navigator.getGamepads answers one standard-layout pad, which the
// test moves through window.testPad (buttons by the standard numbers, axes -1 to 1).
function fakeGamepad() {
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testPad = {
    button(number, down) {
      pad.buttons[number] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
    axis(number, value) {
      pad.axes[number] = value;
      pad.timestamp += 1;
    },
  };
  navigator.getGamepads = () => [pad, null, null, null];
}

const ways = [
  {
    name: 'two fingers on the buttons (hold right, tap jump)',
    viewport: { width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    async play(page) {
      const cdp = await page.createCDPSession();
      const right = await box(page, 'Button_Right');
      const jump = await box(page, 'Button_Jump');
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const finger = (at, id) => ({ x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1 });
      await touch('touchStart', [finger(right, 1)]);
      await wait(600);
      await touch('touchStart', [finger(right, 1), finger(jump, 2)]);
      await wait(150);
      await touch('touchEnd', [finger(right, 1)]);
      await wait(600);
      await touch('touchEnd', []);
    },
  },
  {
    name: 'the mouse as one finger (right)',
    viewport: { width: 960, height: 540 },
    jumps: false,
    async play(page) {
      const right = await box(page, 'Button_Right');
      await page.mouse.move(right.x, right.y);
      await page.mouse.down();
      await wait(900);
      await page.mouse.up();
    },
  },
  {
    name: 'the desktop keys (right arrow held, space)',
    viewport: { width: 960, height: 540 },
    async play(page) {
      await page.keyboard.down('ArrowRight');
      await wait(600);
      await page.keyboard.down('Space');
      await wait(150);
      await page.keyboard.up('Space');
      await wait(450);
      await page.keyboard.up('ArrowRight');
    },
  },
  {
    name: 'a gamepad (stick held right, A)',
    viewport: { width: 960, height: 540 },
    before: fakeGamepad,
    async play(page) {
      const pad = (f, ...args) => page.evaluate((name, a) => window.testPad[name](...a), f, args);
      await pad('axis', 0, 0.9);
      await wait(600);
      await pad('button', 0, true);
      await wait(150);
      await pad('button', 0, false);
      await wait(450);
      await pad('axis', 0, 0);
    },
  },
  {
    name: 'keys.json in the data folder (L runs right, K jumps)',
    viewport: { width: 960, height: 540 },
    keys: '{"L": "right", "K": "jump"}',
    async play(page) {
      await page.keyboard.down('KeyL');
      await wait(600);
      await page.keyboard.down('KeyK');
      await wait(150);
      await page.keyboard.up('KeyK');
      await wait(450);
      await page.keyboard.up('KeyL');
    },
  },
];

export async function run({ browser, base, check }) {
  for (const way of ways) {
    await check(`input: ${way.name}`, async () => {
      const page = await openPage(browser, way.viewport);
      if (way.before) await page.evaluateOnNewDocument(way.before);
      try {
        await openGame(page, base, argsQuery(['--level', '1', '--frames', String(frames),
                                              '--trace', '/t/trace.jsonl', '--data-dir', '/t/data/']),
                       { '/t/data/keys.json': way.keys || '{}' });
        await way.play(page);
        const lines = await trace(page);
        const xs = lines.map((l) => l.hero.x);
        const ys = lines.map((l) => l.hero.y);
        if (!(Math.max(...xs) > xs[0] + 50)) throw new Error(`the hero did not run right: x ${xs[0]} to ${Math.max(...xs)}`);
        if (way.jumps !== false && !(Math.max(...ys) > ys[0] + 20)) {
          throw new Error(`the hero did not jump: y ${ys[0]} to at most ${Math.max(...ys)}`);
        }
        if (page.problems.length) throw new Error(page.problems.join('\n'));
      } finally {
        await page.close();
      }
    });
  }

  // The guard entry turns each Back into the game's back key and is put back, so the page
  // stays: in a level, Back pauses, the next Back resumes.
  await check('input: the browser\'s Back pauses the level and resumes it', async () => {
    const page = await openPage(browser, { width: 960, height: 540 });
    try {
      await openGame(page, base, argsQuery(['--level', '1', '--frames', '300', '--trace',
                                            '/t/trace.jsonl', '--data-dir', '/t/data/']));
      const address = page.url();
      const steps = () => page.evaluate(() => Module._berry_steps_run());
      const back = async () => {
        const before = await steps();
        await page.goBack();
        await page.waitForFunction((n) => Module._berry_steps_run() > n + 20, { polling: 50 },
                                   before);
      };
      await back();
      const paused = await steps();
      await back();
      const resumed = await steps();
      const lines = await trace(page);
      const pausedAt = (frame) => lines[frame].overlays.some((o) => o.class === 'OverScene');
      if (!pausedAt(paused - 5)) throw new Error(`no pause panel after the first Back (frame ${paused})`);
      if (pausedAt(resumed - 5)) throw new Error(`the pause panel stayed after the second Back (frame ${resumed})`);
      if (pausedAt(0)) throw new Error('the level started paused');
      if (page.url() !== address) throw new Error(`the page left the game for ${page.url()}`);
      if (page.problems.length) throw new Error(page.problems.join('\n'));
    } finally {
      await page.close();
    }
  });
}
