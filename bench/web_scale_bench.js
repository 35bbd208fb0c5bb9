// The browser's main thread around the dynamic resolution's steps: the test page
// (build/web/site-test) in Debian's chromium on SwiftShader, a phone at pixel ratio 3 and
// at 1, playing level 1 from its start (or staying at the start stage); prints per view
// every step the game logged ("frames drawn at ...", with its time since navigation) and
// the longest main-thread task (the browser's "longtask" entries, 50 ms and more) that
// started within half a second of each step and the time spent in the framebuffer check
// (which waits for the GPU side) around it, against the longest task of the whole run. Not a test: run it by hand after the web build
// (node bench/web_scale_bench.js [seconds] [start]: with `start` the page stays at the start
// stage, without the level's start in the same seconds); its figures are in docs/renderer.md.
'use strict';

const h = require('../tests/web/harness');

const seconds = Number(process.argv[2] || 20);
const play = process.argv[3] !== 'start';
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';

async function measure(browser, url, name, viewport) {
  // In the page: the long tasks, and the game's steps as it logs them (on the same clock).
  const watch = (page) => page.evaluateOnNewDocument(() => {
    window.unparkLongTasks = [];
    window.unparkSteps = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.unparkLongTasks.push({at: e.startTime, ms: e.duration});
    }).observe({type: 'longtask', buffered: true});
    // The framebuffer check waits for the GPU side: each call's time.
    window.unparkChecks = [];
    const check = WebGL2RenderingContext.prototype.checkFramebufferStatus;
    WebGL2RenderingContext.prototype.checkFramebufferStatus = function (target) {
      const at = performance.now();
      const status = check.call(this, target);
      window.unparkChecks.push({at, ms: performance.now() - at});
      return status;
    };
    for (const level of ['log', 'info', 'warn', 'error']) {
      const write = console[level].bind(console);
      console[level] = (...args) => {
        const text = args.join(' ');
        if (text.includes('frames drawn at')) window.unparkSteps.push({at: performance.now(), text});
        write(...args);
      };
    }
  });
  const {page} = await h.openPage(browser, url, viewport, {beforeLoad: watch});
  const {buttons} = await h.command(page, {cmd: 'ui'});
  if (buttons.some((b) => b.name === CONSENT)) await h.command(page, {cmd: 'press', name: CONSENT});
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await h.state(page);
    if (play && s.startStage && s.touchEnabled) await h.command(page, {cmd: 'tap', x: 100, y: 300});
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  const {tasks, steps, checks} = await page.evaluate(() => ({tasks: window.unparkLongTasks, steps: window.unparkSteps, checks: window.unparkChecks}));
  const longest = (from, to) => tasks.filter((t) => t.at + t.ms >= from && t.at <= to).reduce((m, t) => Math.max(m, t.ms), 0);
  const checked = (from, to) => checks.filter((c) => c.at >= from && c.at <= to).reduce((sum, c) => sum + c.ms, 0);
  const starting = (from, to) => tasks.filter((t) => t.at >= from && t.at <= to).reduce((m, t) => Math.max(m, t.ms), 0);
  console.log(`${name}: ${steps.length} steps, ${checks.length} framebuffer checks (at ` +
              `${checks.map((c) => `${(c.at / 1000).toFixed(2)} s: ${Math.round(c.ms)} ms`).join(', ')}), longest task of the run ${Math.round(longest(0, Infinity))} ms ` +
              `(${tasks.length} long tasks: ${tasks.map((t) => `${Math.round(t.ms)} ms at ${(t.at / 1000).toFixed(2)} s`).join(', ')})`);
  for (const s of steps)
    console.log(`  ${(s.at / 1000).toFixed(2)} s: ${/at (\d+x\d+).*?(\d+) samples/.exec(s.text).slice(1).join(', ')} ` +
                `samples; longest task starting within half a second: ${Math.round(starting(s.at - 500, s.at + 500))} ms, ` +
                `in the framebuffer check: ${Math.round(checked(s.at - 500, s.at + 500))} ms`);
  await page.close();
}

h.measurePhones(measure);
