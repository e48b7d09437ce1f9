// The page's life: progress survives a reload, hiding the page pauses the level and the
// music and showing it resumes them.
import fs from 'node:fs';
import path from 'node:path';
import { argsQuery, openGame, openPage } from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page says it is hidden or shown as a browser does when the tab is switched.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
                                                         configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const steps = (page) => page.evaluate(() => Module._berry_steps_run());

export async function run({ browser, base, source, check }) {
  await check('lifecycle: the stars of a level survive a reload right after it', async () => {
    const script = fs.readFileSync(path.join(source, 'replays/level1-stars.txt'), 'utf8');
    const frames = Number(/^#\s*frames:\s*(\d+)/m.exec(script)[1]);
    const stars = Number(/^#\s*stars:\s*(\d+)/m.exec(script)[1]);
    const page = await openPage(browser);
    try {
      await openGame(page, base, argsQuery(['--level', '1', '--input', '/replay.txt',
                                            '--frames', String(frames), '--fast']),
                     { '/replay.txt': script });
      await page.waitForFunction(() => BerryPage.done, { timeout: 120000, polling: 50 });
      // The copy to the browser's storage takes a few milliseconds after the level's end;
      // the page is left the moment it is done, before anything else could copy it again.
      await page.waitForFunction(() => BerryPage.storage.copies > 0 && BerryPage.storage.settled(),
                                 { timeout: 10000, polling: 10 });
      await openGame(page, base);
      const prefs = JSON.parse(await page.evaluate(() =>
        FS.readFile('/data/prefs.json', { encoding: 'utf8' })));
      const want = `${stars}|0|0|0|0|0|0|0|0|0|`;
      if (prefs.level_star !== want || prefs.reccord_level !== 2) {
        throw new Error(`after the reload prefs.json holds ${JSON.stringify(prefs)}`);
      }
      if (page.problems.length) throw new Error(page.problems.join('\n'));
    } finally {
      await page.close();
    }
  });

  await check('lifecycle: hiding the page pauses the level and the music; showing resumes', async () => {
    const page = await openPage(browser);
    try {
      await openGame(page, base, argsQuery(['--level', '1']));
      // Any key is the gesture that lets the page sound.
      await page.keyboard.press('KeyZ');
      await page.waitForFunction(() => BerryPage.audio.musicPlaying(), { timeout: 20000 });
      await setHidden(page, true);
      const before = await steps(page);
      await wait(500);
      const hidden = { steps: (await steps(page)) - before,
                       music: await page.evaluate(() => BerryPage.audio.musicPlaying()) };
      if (hidden.steps !== 0 || hidden.music) {
        throw new Error(`while hidden: ${hidden.steps} steps ran, music playing: ${hidden.music}`);
      }
      await setHidden(page, false);
      await page.waitForFunction(() => BerryPage.audio.musicPlaying(), { timeout: 20000 });
      const shown = await steps(page);
      await wait(500);
      if ((await steps(page)) <= shown) throw new Error('the level did not go on once shown');
      if (page.problems.length) throw new Error(page.problems.join('\n'));
    } finally {
      await page.close();
    }
  });
}
