// What every web test needs: the built page served on 127.0.0.1 and Debian's Chromium,
// headless on SwiftShader's WebGL, driven by puppeteer-core.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

// Serves `folder` (the page: berry-run.html and its files) on a free port of 127.0.0.1.
export async function servePage(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/berry-run.html` };
}

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Headless Chromium with WebGL on SwiftShader. `extraArgs` go on its command line.
export async function launchBrowser(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows', '--mute-audio', ...extraArgs];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath, headless: true, args,
                            protocolTimeout: 600000 });
}

// A page of its own (its own storage, so no test sees another's progress) whose console
// errors and page errors are collected in `page.problems`.
export async function openPage(browser, { width = 960, height = 540, deviceScaleFactor = 1,
                                         isMobile = false, hasTouch = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  page.problems = [];
  page.on('console', (message) => {
    // The build's default configuration address is an .invalid name, which never resolves.
    const where = message.location() && message.location().url || '';
    if (message.type() === 'error' && !where.includes('.invalid')) {
      page.problems.push('console: ' + message.text() + (where ? ` (${where})` : ''));
    }
  });
  page.on('pageerror', (error) => page.problems.push('page: ' + error.message));
  await page.setViewport({ width, height, deviceScaleFactor, isMobile, hasTouch });
  return page;
}

// Opens the game with `query` (e.g. "args=...") and waits until its first frame is drawn.
export async function openGame(page, base, query = '', files = null) {
  if (files) {
    await page.evaluateOnNewDocument((f) => { window.berryFiles = f; }, files);
  }
  await page.goto(base + (query ? '?' + query : ''), { waitUntil: 'load' });
  try {
    await page.waitForFunction(
      () => BerryPage.errorText || (Module.calledRun && Module._berry_steps_run() > 0),
      { timeout: 60000, polling: 50 });
  } catch (error) {
    const state = await page.evaluate(() => JSON.stringify({
      visibility: document.visibilityState, calledRun: Module.calledRun,
      bar: (document.getElementById('loading-bar') || {}).style?.width,
      steps: Module.calledRun ? Module._berry_steps_run() : null,
      dependencies: typeof runDependencies !== 'undefined' ? runDependencies : null,
    })).catch((e) => String(e));
    throw new Error(`the game did not start: ${state}; ${page.problems.join('; ')}`);
  }
  const error = await page.evaluate(() => BerryPage.errorText);
  if (error) throw new Error('the page says: ' + error);
}

// The page's arguments as its address carries them.
export function argsQuery(words) {
  return 'args=' + encodeURIComponent(words.join(' '));
}
