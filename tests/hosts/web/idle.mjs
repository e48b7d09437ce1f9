// A page where nothing that shows changes draws nothing: the idle menu and a paused level
// hand WebGL no call while their logic steps on, and a resumed level draws again. What is
// drawn is counted at WebGL itself, so a frame the game skips is one the browser never
// composites.
import { argsQuery, openGame, openPage } from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Before the page loads: every clear and draw of a WebGL context is counted, and so are the
// animation frames in which any came.
function countDrawing() {
  const counts = { calls: 0, frames: 0 };
  let drewThisFrame = false;
  const contexts = [window.WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean);
  for (const context of contexts) {
    for (const name of ['clear', 'drawArrays', 'drawElements']) {
      const original = context.prototype[name];
      context.prototype[name] = function (...args) {
        counts.calls++;
        drewThisFrame = true;
        return original.apply(this, args);
      };
    }
  }
  const tick = () => {
    if (drewThisFrame) counts.frames++;
    drewThisFrame = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  window.berryDrawing = counts;
}

// What the page drew, and the steps its logic ran, over `ms` of the page's life.
async function over(page, ms) {
  const read = () => page.evaluate(() => ({ ...window.berryDrawing,
                                           steps: Module._berry_steps_run() }));
  const before = await read();
  await wait(ms);
  const after = await read();
  return { calls: after.calls - before.calls, frames: after.frames - before.frames,
           steps: after.steps - before.steps };
}

const shows = (page, name) => page.evaluate((n) => UTF8ToString(
  Module.ccall('berry_widget_box', 'number', ['string'], [n])) !== '', name);

// Waits until the game's logic has run `count` steps more.
async function stepsOn(page, count) {
  const from = await page.evaluate(() => Module._berry_steps_run());
  await page.waitForFunction((n) => Module._berry_steps_run() >= n, { timeout: 30000, polling: 50 },
                             from + count);
}

// A second is about 60 steps; a loaded machine runs fewer, but the logic must go on.
const kMinSteps = 20;

function expectIdle(what, seen) {
  console.log(`     (${what}: ${seen.frames} frames drawn, ${seen.calls} WebGL calls, ${seen.steps} steps in 1 s)`);
  if (seen.calls !== 0) throw new Error(`${what} drew ${seen.frames} frames (${seen.calls} WebGL calls) in a second`);
  if (seen.steps < kMinSteps) throw new Error(`${what}: the logic ran only ${seen.steps} steps in a second`);
}

export async function run({ browser, base, check, only }) {
  const cases = [
    ['the idle menu draws nothing while its logic steps on', async (page) => {
      await openGame(page, base);
      await stepsOn(page, 150); // past the title's drop
      expectIdle('the idle menu', await over(page, 1000));
    }],
    ['a paused level draws nothing while its logic steps on, and draws again once resumed', async (page) => {
      await openGame(page, base, argsQuery(['--level', '10']));
      await stepsOn(page, 30);
      await page.keyboard.press('Escape');
      await stepsOn(page, 90); // the panel's entrance
      if (!(await shows(page, 'Panel_Pause'))) throw new Error('Escape showed no pause panel');
      expectIdle('the paused level', await over(page, 1000));
      await page.keyboard.press('Escape');
      await stepsOn(page, 10);
      if (await shows(page, 'Panel_Pause')) throw new Error('the second Escape left the pause panel');
      const resumed = await over(page, 1000);
      console.log(`     (resumed: ${resumed.frames} frames drawn in 1 s)`);
      if (resumed.frames < 10) throw new Error(`the resumed level drew only ${resumed.frames} frames in a second`);
    }],
  ];
  for (const [name, body] of cases) {
    if (only && !name.includes(only)) continue;
    await check(`idle: ${name}`, async () => {
      const page = await openPage(browser, { width: 960, height: 540 });
      await page.evaluateOnNewDocument(countDrawing);
      try {
        await body(page);
        if (page.problems.length) throw new Error(page.problems.join('\n'));
      } finally {
        await page.close();
      }
    });
  }
}
