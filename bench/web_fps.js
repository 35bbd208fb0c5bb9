// The browser's frame rate: the test page (build/web/site-test) in Debian's chromium on
// SwiftShader, a phone at pixel ratio 3 and at 1, playing level 1 after its start; prints
// per view the canvas's size, frames per second over the measured seconds (the page's
// requestAnimationFrame count), the size the dynamic resolution drew at last (from the
// game's log) and the driver's state.perf. Not a test: run it by hand (node bench/web_fps.js [seconds]) after the
// web build; its figures are in docs/web.md.
'use strict';

const h = require('../tests/web/harness');

const seconds = Number(process.argv[2] || 10);
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';

async function measure(browser, url, name, viewport) {
  const {page} = await h.openPage(browser, url, viewport);
  const {buttons} = await h.command(page, {cmd: 'ui'});
  if (buttons.some((b) => b.name === CONSENT)) await h.command(page, {cmd: 'press', name: CONSENT});
  await h.waitFor(page, 'the start stage', (s) => s.startStage && s.time > 2.2 && s.touchEnabled, 120);
  await h.command(page, {cmd: 'tap', x: 100, y: 300});
  await h.state(page);  // restarts state.perf
  const result = await page.evaluate((span) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      ++frames;
      if (performance.now() - start < span * 1000) requestAnimationFrame(count);
      else resolve({frames, elapsed: (performance.now() - start) / 1000});
    };
    requestAnimationFrame(count);
  }), seconds);
  const s = await h.state(page);
  const steps = (await h.command(page, {cmd: 'log'})).lines.filter((l) => l.text.includes('frames drawn at'));
  const drawn = steps.length ? /at (\d+x\d+)/.exec(steps[steps.length - 1].text)[1] : 'every pixel';
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(`${name}: canvas ${canvas.join('x')}, ${(result.frames / result.elapsed).toFixed(1)} fps over ` +
              `${result.elapsed.toFixed(1)} s, game frame mean ${s.perf.meanMs.toFixed(2)} ms (max ${s.perf.maxMs.toFixed(1)})` +
              `, drawn at ${drawn} (${steps.length} steps)`);
  await page.close();
}

h.measurePhones(measure);
