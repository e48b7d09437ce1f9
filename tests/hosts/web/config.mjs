// The remote configuration over HTTPS: a local server whose certificate only the test's
// browser trusts delivers conf.json, ad.json and an icon; on a phone-sized page the next
// menu shows the icon in the strip, and the menu's and the level's buttons show whole; a
// conf.json that never ends is stopped at the size cap.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { argsQuery, launchBrowser, openGame, openPage } from './browser.mjs';

function certificate(folder) {
  const key = path.join(folder, 'key.pem');
  const cert = path.join(folder, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key,
                           '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
                           '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'pipe' });
  // Chromium trusts a key by the SHA-256 of its SubjectPublicKeyInfo.
  const spki = execFileSync('openssl', ['x509', '-pubkey', '-noout', '-in', cert]);
  const der = execFileSync('openssl', ['pkey', '-pubin', '-outform', 'der'], { input: spki });
  const hash = execFileSync('openssl', ['dgst', '-sha256', '-binary'], { input: der });
  return { key: fs.readFileSync(key), cert: fs.readFileSync(cert), spki: hash.toString('base64') };
}

async function serveConfig(tls, files) {
  const asked = [];
  const server = https.createServer({ key: tls.key, cert: tls.cert }, (request, response) => {
    const name = new URL(request.url, 'https://127.0.0.1').pathname;
    asked.push(name);
    const body = files[name];
    // The page is of another origin: the answers must allow it.
    response.writeHead(body === undefined ? 404 : 200, { 'Access-Control-Allow-Origin': '*' });
    if (typeof body === 'function') body(response);
    else response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, asked, url: `https://127.0.0.1:${server.address().port}/` };
}

// A body that never ends (64 kB every 10 ms, up to 256 MB), which counts what it sent until
// the page hung up.
function endless() {
  const stream = { sent: 0, closed: false };
  stream.send = (response) => {
    const chunk = Buffer.alloc(64 * 1024, 32);
    const timer = setInterval(() => {
      if (stream.sent >= 256 * 1024 * 1024) return response.end();
      response.write(chunk);
      stream.sent += chunk.length;
    }, 10);
    response.on('close', () => {
      clearInterval(timer);
      stream.closed = true;
    });
  };
  return stream;
}

// The widget's box in canvas pixels, or null when it does not show.
async function widgetBox(page, name) {
  const json = await page.evaluate((n) => UTF8ToString(Module.ccall('berry_widget_box', 'number',
                                                                  ['string'], [n])), name);
  return json ? JSON.parse(json) : null;
}

async function allWhole(page, names) {
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  for (const name of names) {
    const b = await widgetBox(page, name);
    if (!b || b.width <= 0 || b.height <= 0) throw new Error(`${name} does not show`);
    if (b.x < 0 || b.y < 0 || b.x + b.width > size[0] + 0.5 || b.y + b.height > size[1] + 0.5) {
      throw new Error(`${name} is not whole on the ${size[0]} x ${size[1]} canvas: ${JSON.stringify(b)}`);
    }
  }
}

const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

export async function run({ base, source, check }) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berry-web-config-'));
  const tls = certificate(work);
  const icon = fs.readFileSync(path.join(source, 'assets/res/promo/icon1.png'));
  const stream = endless();
  const { server, asked, url } = await serveConfig(tls, {
    '/endless/A/conf.json': stream.send,
    '/A/conf.json': '[[4,5,2,1]]',
    // An icon that stays still, so its box is the one it always has.
    '/A/ad.json': '[0,["com.berryrun.one","one.png",0]]',
    '/A/one.png': icon,
  });
  const browser = await launchBrowser([`--ignore-certificate-errors-spki-list=${tls.spki}`]);
  const shots = process.env.WEB_TEST_SHOTS;
  try {
    await check('config: conf.json, ad.json and an icon over HTTPS; the strip shows it on a phone', async () => {
      const page = await openPage(browser, phone);
      try {
        const query = argsQuery(['--config-url', url]);
        await openGame(page, base, query);
        // Files appear and are queued for the browser's storage in one turn of the page, so
        // once one is there and no copy runs, it is stored.
        await page.waitForFunction(() => FS.analyzePath('/data/one.png').exists &&
                                         BerryPage.storage.settled(),
                                   { timeout: 30000, polling: 100 });
        for (const name of ['/A/conf.json', '/A/ad.json', '/A/one.png']) {
          if (!asked.includes(name)) throw new Error(`${name} was never asked for: ${asked}`);
        }
        // The next menu (here: the next visit) builds the strip from the saved files.
        await openGame(page, base, query);
        await page.waitForFunction(() => Module._berry_steps_run() > 60, { polling: 50 });
        if (shots) await page.screenshot({ path: path.join(shots, 'phone-menu.png') });
        await allWhole(page, ['OwnAds', 'Button_Play', 'Button_Rate', 'Button_Sound']);
        await openGame(page, base, argsQuery(['--level', '1']));
        if (shots) await page.screenshot({ path: path.join(shots, 'phone-level.png') });
        await allWhole(page, ['Button_Left', 'Button_Right', 'Button_Jump', 'Button_Pause']);
        if (page.problems.length) throw new Error(page.problems.join('\n'));
      } finally {
        await page.close();
      }
    });

    // The cap (1 MB) stops the download itself, not only what is kept of it.
    await check('config: a conf.json that never ends is dropped at the cap', async () => {
      const page = await openPage(browser, phone);
      try {
        await openGame(page, base, argsQuery(['--config-url', url + 'endless/']));
        for (const end = Date.now() + 10000; !stream.closed && Date.now() < end;) {
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        const mb = (stream.sent / 1048576).toFixed(1);
        if (!stream.closed) throw new Error(`the page was still downloading after 10 s (${mb} MB)`);
        if (stream.sent > 16 * 1048576) throw new Error(`the page took ${mb} MB before it stopped`);
        if (await page.evaluate(() => FS.analyzePath('/data/conf.json').exists)) {
          throw new Error('the refused conf.json was stored');
        }
        const steps = await page.evaluate(() => Module._berry_steps_run());
        await page.waitForFunction((n) => Module._berry_steps_run() > n + 30, { polling: 50 }, steps);
        if (page.problems.length) throw new Error(page.problems.join('\n'));
      } finally {
        await page.close();
      }
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}
