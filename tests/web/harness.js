// The browser tests' tools: the test page served on loopback, Debian's chromium started
// through puppeteer-core, the game's driver commands (window.unpark.command), real touch
// events through the DevTools protocol, and the canvas's pixels. Each test file is a
// program CTest runs: exit 0 passed, 1 failed, 77 skipped (with the reason printed).
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const SKIP = 77;

function skip(reason) {
  console.log('skipped: ' + reason);
  process.exit(SKIP);
}

// The test page (build/web/site-test), or why the tests cannot run here.
function requirements() {
  const site = process.env.UNPARK_WEB_SITE || path.join(__dirname, '../../build/web/site-test');
  if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(path.join(site, 'unpark.wasm')))
    skip(`no web build at ${site} (scripts/web builds it; scripts/test does where Emscripten is installed)`);
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    skip('puppeteer-core is not installed (scripts/setup runs npm ci in tests/web)');
  }
  const chromium = findChromium();
  if (!chromium) skip('no chromium found (install Debian\'s chromium, or set UNPARK_CHROMIUM to a Chromium binary)');
  return {site, puppeteer, chromium};
}

// UNPARK_CHROMIUM, else chromium (or chromium-browser) on PATH.
function findChromium() {
  if (process.env.UNPARK_CHROMIUM) return fs.existsSync(process.env.UNPARK_CHROMIUM) ? process.env.UNPARK_CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

// python3 -m http.server on a free loopback port (as scripts/web --serve does).
async function serve(dir) {
  const server = childProcess.spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                                    {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the web server did not start: ' + text)), 10000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /port (\d+)/.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error('the web server ended (' + code + '): ' + text)));
  });
  server.stderr.resume();  // request lines
  return {url: `http://127.0.0.1:${port}/`, stop: () => server.kill()};
}

// Debian's chromium, headless, WebGL 2 on SwiftShader, with a profile of its own (so
// IndexedDB is fresh) and none of its background traffic (this machine has no network).
async function launch(puppeteer, chromium, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'unpark-web-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--disable-quic', '--no-first-run', '--no-default-browser-check',
                '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 120000});
  // No test reuses a profile, so none waits for chromium's own shutdown, which first lets a
  // busy page finish its frame (the determinism test's last: 18 s on two cores): the
  // browser's process group ends at once.
  browser.close = async () => {
    const proc = browser.process();
    if (proc.exitCode === null && proc.signalCode === null) {
      const exited = new Promise((resolve) => proc.once('exit', resolve));
      process.kill(-proc.pid, 'SIGKILL');
      await exited;
    }
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// A page with every console message, page error and failed request recorded.
async function openPage(browser, url, viewport = PHONE, {beforeLoad} = {}) {
  const page = await browser.newPage();
  const messages = [];
  page.on('console', (m) => messages.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => messages.push({type: 'pageerror', text: e.message + (process.env.UNPARK_WEB_STACKS ? '\n' + e.stack : '')}));
  page.on('requestfailed', (r) => messages.push({type: 'requestfailed', text: r.url()}));
  page.on('response', (r) => { if (r.status() >= 400) messages.push({type: 'http', text: `${r.status()} ${r.url()}`}); });
  await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  await waitRunning(page);
  return {page, messages, touch: await page.createCDPSession()};
}

async function waitRunning(page) {
  await page.waitForFunction(() => window.unparkPage && window.unparkPage.state !== 'loading' && window.unpark,
                             {timeout: 90000, polling: 100});
  const state = await page.evaluate(() => window.unparkPage.state);
  assert.equal(state, 'running', 'the page failed: ' + await page.evaluate(() => window.unparkPage.error));
}

async function command(page, cmd) {
  const reply = await page.evaluate((c) => window.unpark.command(c), cmd);
  assert.equal(reply.ok, true, `${JSON.stringify(cmd)} answered ${JSON.stringify(reply)}`);
  return reply;
}

const state = (page) => command(page, {cmd: 'state'});

// Polls the game's state until `test(state)` holds; the last state, or a failure.
async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await state(page);
    if (test(last)) return last;
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}; the game: ${summary(last)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// What a failed wait saw, in short.
function summary(s) {
  const cars = s.level ? s.level.cars.map((c) => ({index: c.index, cell: c.cell, active: c.active, moving: c.moving,
    finishing: c.finishing, interactable: c.interactable, screen: c.screen})) : null;
  return JSON.stringify({frame: s.frame, time: s.time, startStage: s.startStage, winStage: s.winStage,
    touchEnabled: s.touchEnabled, currentLevelId: s.currentLevelId, coins: s.coins, screens: s.screens, cars});
}

// Engine pixels (the framebuffer, origin bottom left) to the page's CSS pixels.
async function cssPoint(page, [x, y]) {
  const {ratio, height} = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {ratio: canvas.width / canvas.getBoundingClientRect().width, height: canvas.height};
  });
  return {x: x / ratio, y: (height - y) / ratio};
}

const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// A finger on the touch screen: down at `from`, moved in `steps` over as many frames,
// lifted at `to` (engine pixels). The page's own listeners see every event.
async function swipe(page, touch, from, to, steps = 6) {
  await swipeCss(page, touch, await cssPoint(page, from), await cssPoint(page, to), steps);
}

// The same between points {x, y} in the page's CSS pixels (on the page's own elements,
// whatever the canvas's size is at the moment).
async function swipeCss(page, touch, a, b, steps = 6) {
  const point = (t) => [{x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1}];
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(0)});
  await nextFrame(page);
  for (let i = 1; i <= steps; ++i) {
    await touch.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(i / steps)});
    await nextFrame(page);
  }
  await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await nextFrame(page);
}

const tap = (page, touch, at) => swipe(page, touch, at, at, 1);
const tapCss = (page, touch, at) => swipeCss(page, touch, at, at, 1);

// Polls the listed buttons' names until `test(names)` holds.
async function waitForButtons(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const names = (await command(page, {cmd: 'ui'})).buttons.map((b) => b.name);
    if (test(names)) return names;
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}; on screen: ${names.join(', ')}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The centre of a listed button, by its path (the driver's "ui" command).
async function buttonCentre(page, name) {
  const {buttons} = await command(page, {cmd: 'ui'});
  const button = buttons.find((b) => b.name === name);
  assert.ok(button, `no button ${name} among ${buttons.map((b) => b.name).join(', ')}`);
  const [x, y, w, h] = button.rect;
  return [x + w / 2, y + h / 2];
}

// The canvas as shown (an element screenshot), sampled at engine pixels (origin bottom
// left): one {r, g, b} per point. The screenshot is what the compositor last showed,
// which under load can be frames behind the game's state (a start panel still fading
// over the board), so it is taken again until two in a row agree.
async function sampleCanvas(page, points) {
  let last = null;
  for (let tries = 0; tries < 20; ++tries) {
    const now = await sampleShown(page, points);
    if (last !== null && JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return last;
}

// One element screenshot, sampled.
async function sampleShown(page, points) {
  const element = await page.$('#canvas');
  const png = await element.screenshot({type: 'png', encoding: 'base64'});
  return page.evaluate(async (data, at) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const board = document.createElement('canvas');
    board.width = image.width;
    board.height = image.height;
    const context = board.getContext('2d');
    context.drawImage(image, 0, 0);
    // The screenshot has the device's pixels; the canvas may hold fewer (the render-scale cap).
    const scale = image.width / document.getElementById('canvas').width;
    return at.map(([x, y]) => {
      const px = Math.min(image.width - 1, Math.max(0, Math.round(x * scale)));
      const py = Math.min(image.height - 1, Math.max(0, Math.round(image.height - 1 - y * scale)));
      const [r, g, b] = context.getImageData(px, py, 1, 1).data;
      return {r, g, b};
    });
  }, png, points);
}

// Hue (degrees) and saturation of a colour.
function hueOf({r, g, b}) {
  const hi = Math.max(r, g, b), lo = Math.min(r, g, b), span = hi - lo;
  if (span === 0) return {hue: 0, saturation: 0};
  let hue;
  if (hi === r) hue = 60 * (((g - b) / span + 6) % 6);
  else if (hi === g) hue = 60 * ((b - r) / span + 2);
  else hue = 60 * ((r - g) / span + 4);
  return {hue, saturation: span / hi};
}

// World point to engine pixels through the camera of the driver's state (perspective,
// vertical field of view, Euler angles applied z, x, y; left-handed, +z ahead).
function project(camera, screenSize, [x, y, z]) {
  const rad = Math.PI / 180;
  const [pitch, yaw, roll] = camera.euler.map((a) => a * rad);
  const d = [x - camera.position[0], y - camera.position[1], z - camera.position[2]];
  // Inverse of R = Ry * Rx * Rz: undo the yaw, then the pitch, then the roll.
  const cy = Math.cos(yaw), sy = Math.sin(yaw);
  let p = [cy * d[0] - sy * d[2], d[1], sy * d[0] + cy * d[2]];
  const cx = Math.cos(pitch), sx = Math.sin(pitch);
  p = [p[0], cx * p[1] + sx * p[2], -sx * p[1] + cx * p[2]];
  const cz = Math.cos(roll), sz = Math.sin(roll);
  p = [cz * p[0] + sz * p[1], -sz * p[0] + cz * p[1], p[2]];
  const [w, h] = screenSize;
  const ty = Math.tan(camera.fieldOfView * rad / 2);
  const tx = ty * w / h;
  return [(p[0] / (p[2] * tx) * 0.5 + 0.5) * w, (p[1] / (p[2] * ty) * 0.5 + 0.5) * h];
}

// Console errors, page errors and failed requests, less the game's own error lines that
// the same game also logs natively at launch (`knownGameErrors`, from unpark-sim): what
// the browser adds is what the page must not have.
function browserErrors(messages, knownGameErrors = []) {
  return messages.filter((m) => {
    if (m.type === 'pageerror' || m.type === 'requestfailed' || m.type === 'http') return true;
    if (m.type !== 'error') return false;
    const game = /^\[error\] (.*)$/.exec(m.text);
    return !(game && knownGameErrors.includes(game[1]));
  });
}

// The error lines the game logs at launch when run by the native headless driver.
function nativeLaunchErrors() {
  const sim = process.env.UNPARK_SIM;
  if (!sim || !fs.existsSync(sim)) return [];
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'unpark-sim-'));
  try {
    const out = childProcess.execFileSync(sim, ['--data', data], {
      input: '{"cmd":"wait","seconds":1}\n{"cmd":"log"}\n{"cmd":"quit"}\n', encoding: 'utf8', timeout: 60000});
    const reply = JSON.parse(out.trim().split('\n')[1]);
    return reply.lines.filter((l) => l.level === 'error').map((l) => l.text);
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

// Runs the named cases one after another and reports each; exits 1 when one failed.
async function run(cases) {
  let failed = 0;
  for (const [name, body] of cases) {
    const started = Date.now();
    try {
      await body();
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error && error.stack || error}`);
    }
  }
  process.exit(failed ? 1 : 0);
}

// A benchmark's `measure(browser, url, name, viewport)` on the phone at pixel ratio 3,
// then 1, in one browser; exits 1 on an error.
function measurePhones(measure) {
  (async () => {
    const {site, puppeteer, chromium} = requirements();
    const server = await serve(site);
    const browser = await launch(puppeteer, chromium);
    try {
      await measure(browser, server.url, 'phone at 3x', PHONE);
      await measure(browser, server.url, 'phone at 1x', {...PHONE, deviceScaleFactor: 1});
    } finally {
      await browser.close();
      server.stop();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = {
  assert, requirements, serve, launch, openPage, waitRunning, command, state, waitFor, waitForButtons, cssPoint, nextFrame, swipe, tap, tapCss,
  buttonCentre, sampleCanvas, hueOf, project, browserErrors, nativeLaunchErrors, run, measurePhones, PHONE,
};
