// A phone player's page: the first tap lets the game sound, quitting says so and lets Back
// leave, and the browser's storage refused or full is told, never costing stored progress.
import { openGame, openPage } from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const phone = { width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Puppeteer's own evaluate counts as a user gesture, which would let the page sound before
// any tap: where that matters the page is read through CDP, which does not.
async function reader(page) {
  const cdp = await page.createCDPSession();
  const read = async (expression) => {
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
                                                        { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  };
  read.until = async (expression, ms = 30000) => {
    for (const end = Date.now() + ms; Date.now() < end; await wait(50)) {
      if (await read(expression)) return;
    }
    throw new Error(`never true: ${expression}`);
  };
  read.cdp = cdp;
  return read;
}

// A finger down and up on the middle of the shown widget.
async function tap(read, name) {
  const b = await read(`(() => {
    const json = UTF8ToString(Module.ccall('berry_widget_box', 'number', ['string'], [${JSON.stringify(name)}]));
    if (!json) return null;
    const b = JSON.parse(json);
    const ratio = Module.canvas.width / Module.canvas.clientWidth;
    return { x: (b.x + b.width / 2) / ratio, y: (b.y + b.height / 2) / ratio };
  })()`);
  if (!b) throw new Error(`no shown widget ${name}`);
  const point = { x: b.x, y: b.y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await read.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await wait(80);
  await read.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const stepsOn = async (read, count) => {
  const from = await read('Module._berry_steps_run()');
  await read.until(`Module._berry_steps_run() >= ${from + count}`);
};

const storageWarnings = (page) => page.warnings.filter((w) => w.includes('storage'));

// A page whose console warnings are kept as well.
async function phonePage(browser) {
  const page = await openPage(browser, phone);
  page.warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warn' || message.type() === 'warning') page.warnings.push(message.text());
  });
  return page;
}

const storedPrefs = (read) => read(`JSON.parse(FS.readFile('/data/prefs.json', { encoding: 'utf8' }))`);

// A tap on the sound switch, once the store has written it and the page has copied that:
// the switch as it is stored now.
async function switchSound(read) {
  const before = (await storedPrefs(read)).sound_switch;
  const copies = await read('BerryPage.storage.copies');
  await tap(read, 'Button_Sound');
  await read.until(`JSON.parse(FS.readFile('/data/prefs.json', { encoding: 'utf8' })).sound_switch !== ${before}`);
  await read.until(`BerryPage.storage.copies > ${copies} && BerryPage.storage.settled()`);
  return !before;
}

// The browser refuses its storage: IndexedDB cannot be opened (private windows, storage
// blocked), or every write overflows the quota.
function refuseStorage() {
  IDBFactory.prototype.open = function () {
    throw new DOMException('The user denied permission to access the database.', 'SecurityError');
  };
}
function fillStorage() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return put.apply(this, args);
  };
}

export async function run({ browser, base, check, only }) {
  const cases = [
    // A finger's press is no gesture to the browser, only its lift: sound started at the
    // press was held back, and no later tap asked again.
    ['the first tap starts the music and lets effects sound', async (page) => {
      await page.evaluateOnNewDocument(() => {
        const Context = window.AudioContext;
        window.testContexts = [];
        window.AudioContext = function (...args) {
          const context = new Context(...args);
          window.testContexts.push(context);
          return context;
        };
      });
      const effects = 'testContexts.some((c) => c.state === "running")';
      const read = await reader(page);
      await page.goto(base, { waitUntil: 'load' });
      await read.until('!!(window.Module && Module.calledRun && Module._berry_steps_run() > 120)', 60000);
      if (await read('navigator.userActivation.hasBeenActive')) throw new Error('the page had a gesture before any tap');
      await tap(read, 'Button_Play');
      await read.until(`BerryPage.audio.musicPlaying() && ${effects}`, 5000).catch(async () => {
        throw new Error(`after the first tap: music playing ${await read('BerryPage.audio.musicPlaying()')}, ` +
                        `effects running ${await read(effects)}`);
      });
    }],
    ['quitting from the exit dialog says so, and Back then leaves the page', async (page) => {
      await openGame(page, base);
      const read = await reader(page);
      await stepsOn(read, 60);
      await page.goBack(); // the back key on the menu: the exit dialog
      await read.until(`UTF8ToString(Module.ccall('berry_widget_box', 'number', ['string'], ['Button_Yes'])) !== ''`);
      await tap(read, 'Button_Yes');
      await read.until('BerryPage.done');
      const message = await read(`(() => { const m = document.getElementById('message');
                                           return m.hidden ? '' : m.textContent; })()`);
      if (!message.includes('left Berry Run')) throw new Error(`after quitting the page says "${message}"`);
      // The click a browser sends after the lift that pressed Yes can reach the message once
      // it shows: it began on the dialog, so the game does not start again.
      await read(`window.beforeStrayClick = true; document.getElementById('message').click()`);
      await wait(500);
      if (!(await read('window.beforeStrayClick === true'))) throw new Error('a click begun before quitting reloaded the game');
      const game = page.url();
      await page.goBack();
      await wait(500);
      if (page.url() === game) throw new Error('Back after quitting stayed on the game\'s page');
    }],
    ['a store write reaches the browser\'s storage at once and is kept over a reload', async (page) => {
      await openGame(page, base);
      let read = await reader(page);
      await stepsOn(read, 120);
      const switched = await switchSound(read);
      await openGame(page, base);
      read = await reader(page);
      const after = (await storedPrefs(read)).sound_switch;
      if (after !== switched) throw new Error(`the sound switch went back to ${after} after the reload`);
      // Each write was copied whole: no copy went looking for the store's temporary file.
      if (storageWarnings(page).length) throw new Error(storageWarnings(page).join('\n'));
      if (await read('document.getElementById("notice").hidden') !== true) throw new Error('a notice showed');
    }],
    ...[['refused', refuseStorage, false], ['full', fillStorage, true]].map(([how, fixture, later]) =>
      [`storage ${how}: the player is told progress can't be saved, and plays on`, async (page) => {
        await page.evaluateOnNewDocument(fixture);
        await openGame(page, base);
        const read = await reader(page);
        await stepsOn(read, 120);
        if (later) await read('window.storageFull = true');
        await tap(read, 'Button_Sound');
        await read.until('BerryPage.storage.refused !== ""', 10000);
        const notice = await read(`(() => { const n = document.getElementById('notice');
                                            return n.hidden ? '' : n.textContent; })()`);
        if (!notice.startsWith('Progress can\'t be saved: ')) throw new Error(`the page shows "${notice}"`);
        await tap(read, 'Button_Play');
        await stepsOn(read, 30);
        if (!(await read(`UTF8ToString(Module.ccall('berry_widget_box', 'number', ['string'], ['Panel_SelectLevel'])) !== ''`))) {
          throw new Error('the game did not go on to the level select');
        }
      }]),
    // IndexedDB that fails only once, as the page starts: the run begins from nothing, and
    // its first write would replace everything stored.
    ['a run that could not read the stored progress leaves it as it was', async (page) => {
      await openGame(page, base);
      let read = await reader(page);
      await stepsOn(read, 120);
      const kept = await switchSound(read);
      const once = await page.evaluateOnNewDocument(() => {
        const open = IDBFactory.prototype.open;
        let failed = false;
        IDBFactory.prototype.open = function (...args) {
          if (!failed && args[0] === '/data') { // the stored files' database, named after their folder
            failed = true;
            throw new DOMException('The database is busy.', 'UnknownError');
          }
          return open.apply(this, args);
        };
      });
      await openGame(page, base);
      read = await reader(page);
      await stepsOn(read, 60);
      await tap(read, 'Button_Play'); // and a first write of this run's own
      await stepsOn(read, 30);
      await read('BerryPage.storage.changed()');
      await wait(500);
      await page.removeScriptToEvaluateOnNewDocument(once.identifier);
      await openGame(page, base);
      read = await reader(page);
      const now = await storedPrefs(read);
      if (now.sound_switch !== kept) throw new Error(`the stored progress was replaced: ${JSON.stringify(now)}`);
    }],
  ];
  for (const [name, body] of cases) {
    if (only && !name.includes(only)) continue;
    await check(`phone: ${name}`, async () => {
      const page = await phonePage(browser);
      try {
        await body(page);
        if (page.problems.length) throw new Error(page.problems.join('\n'));
      } finally {
        await page.close();
      }
    });
  }
}
