// The level replays played through the page give, frame by frame, what the desktop's
// headless run gives: hero position, score, stars and the level's end.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { argsQuery, openGame, openPage } from './browser.mjs';

function header(text, name) {
  const match = new RegExp(`^#\\s*${name}:\\s*(\\d+)\\s*$`, 'm').exec(text);
  if (!match) throw new Error(`the replay has no '# ${name}: N' line`);
  return Number(match[1]);
}

// What must agree in each frame's trace line.
function essentials(line) {
  const over = (line.overlays || []).find((o) => o.class === 'OverScene');
  return {
    scene: line.scene,
    heroX: line.hero && line.hero.x,
    heroY: line.hero && line.hero.y,
    score: line.score,
    stars: line.starDone,
    levelEnd: over ? over.kind : null,
  };
}

function parseTrace(text) {
  return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// The first frame whose essentials differ, as a message; '' when none does.
export function firstDifference(desktop, web) {
  const frames = Math.max(desktop.length, web.length);
  for (let i = 0; i < frames; i++) {
    if (!desktop[i] || !web[i]) {
      return `frame ${i}: only the ${desktop[i] ? 'desktop' : 'page'} has it ` +
             `(desktop ${desktop.length} frames, page ${web.length})`;
    }
    const a = JSON.stringify(essentials(desktop[i]));
    const b = JSON.stringify(essentials(web[i]));
    if (a !== b) return `frame ${i}: desktop ${a}, page ${b}`;
  }
  return '';
}

export function desktopTrace(desktop, level, script, frames) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'berry-web-replay-'));
  try {
    const trace = path.join(work, 'trace.jsonl');
    execFileSync(desktop, ['--headless', '--level', String(level), '--input', script,
                           '--trace', trace, '--frames', String(frames),
                           '--data-dir', path.join(work, 'data')], { stdio: 'pipe' });
    return parseTrace(fs.readFileSync(trace, 'utf8'));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Plays a replay in a fresh page and returns its trace lines.
export async function pageTrace(browser, base, level, scriptText, frames, extraArgs = []) {
  const page = await openPage(browser);
  try {
    const query = argsQuery(['--level', String(level), '--input', '/replay/input.txt',
                             '--trace', '/replay/trace.jsonl', '--frames', String(frames),
                             '--data-dir', '/replay/data/', '--fast', ...extraArgs]);
    await openGame(page, base, query, { '/replay/input.txt': scriptText });
    await page.waitForFunction(() => BerryPage.done || BerryPage.errorText,
                               { timeout: 300000, polling: 100 });
    const text = await page.evaluate(() => BerryPage.errorText ||
      FS.readFile('/replay/trace.jsonl', { encoding: 'utf8' }));
    if (page.problems.length) throw new Error(page.problems.join('\n'));
    return parseTrace(text);
  } finally {
    await page.close();
  }
}

export async function run({ browser, base, desktop, source, check, only }) {
  const folder = path.join(source, 'replays');
  const names = fs.readdirSync(folder).filter((n) => /^level\d+-\w+\.txt$/.test(n)).sort()
    .filter((n) => !only || n.includes(only));
  for (const name of names) {
    const script = path.join(folder, name);
    const text = fs.readFileSync(script, 'utf8');
    const level = Number(/^level(\d+)/.exec(name)[1]);
    const frames = header(text, 'frames');
    await check(`replay ${name}`, async () => {
      const want = desktopTrace(desktop, level, script, frames);
      const got = await pageTrace(browser, base, level, text, frames);
      const difference = firstDifference(want, got);
      if (difference) throw new Error(difference);
      const end = essentials(got[got.length - 1]);
      if (end.levelEnd !== 1) throw new Error(`the level does not end completed: ${JSON.stringify(end)}`);
    });
  }
}
