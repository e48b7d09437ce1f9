// The web build's tests in Debian's headless Chromium:
//   node run.mjs --page BUILD_WEB/hosts/web --desktop BUILD/hosts/desktop/berry-run
//                [--only GROUP[:FILTER]]
// GROUP is one of the modules below; each case prints "ok" or "FAIL" with its reason.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, servePage } from './browser.mjs';

const groups = ['page', 'input', 'lifecycle', 'idle', 'phone', 'config', 'replays'];

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 ? process.argv[at + 1] : fallback;
}

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../../..');
const pageDir = option('page');
const desktop = option('desktop');
if (!pageDir || !desktop) {
  console.error('usage: node run.mjs --page DIR --desktop BERRY_RUN [--only GROUP[:FILTER]]');
  process.exit(2);
}
const [onlyGroup, only] = (option('only', '') || '').split(':');

const { server, url: base } = await servePage(pageDir);
const browser = await launchBrowser();
const failures = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures.push(name);
    console.log(`FAIL ${name}: ${error && error.stack ? error.stack : error}`);
  }
}

try {
  for (const group of groups) {
    if (onlyGroup && group !== onlyGroup) continue;
    const module = await import(`./${group}.mjs`);
    await module.run({ browser, base, desktop, source, pageDir, check, only });
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `${failures.length} failed: ${failures.join(', ')}` : 'all passed');
process.exit(failures.length ? 1 : 0);
