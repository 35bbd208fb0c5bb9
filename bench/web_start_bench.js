// The browser page's start: navigation to the game's first frame in Debian's headless
// chromium (software WebGL), when the start's steps were done (the page's and the game's
// performance marks "unpark STEP": the files in, the WebGL check answered, the saved data
// read, the game launched, its window and renderer made), and the main thread's long
// tasks on the way (the browser's "longtask" entries, 50 ms and more). Runs the player's
// page (build/web/site) served on loopback, several times, and prints the medians.
// Usage: node bench/web_start_bench.js [RUNS]   (needs tests/web/node_modules: scripts/setup;
// UNPARK_BENCH_CONSOLE=1 prints the page's console lines)
'use strict';

const path = require('node:path');
const harness = require(path.join(__dirname, '../tests/web/harness.js'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function once(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(harness.PHONE);
  if (process.env.UNPARK_BENCH_CONSOLE) page.on('console', (m) => console.log('  console: ' + m.text()));
  await page.evaluateOnNewDocument(() => {
    window.unparkLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.unparkLongTasks.push({start: entry.startTime, ms: entry.duration});
    }).observe({type: 'longtask', buffered: true});
  });
  await page.goto(url);
  await page.waitForFunction(() => window.unparkPage && window.unparkPage.state !== 'loading', {timeout: 120000, polling: 50});
  const result = await page.evaluate(() => {
    const files = performance.getEntriesByType('resource').filter((e) => /unpark\.(wasm|data|js)$/.test(e.name));
    const steps = {};
    for (const mark of performance.getEntriesByType('mark'))
      if (mark.name.startsWith('unpark ')) steps[mark.name.slice(7)] = Math.round(mark.startTime);
    return {
      state: window.unparkPage.state, error: window.unparkPage.error, firstFrame: window.unparkPage.loadMs,
      filesIn: Math.round(Math.max(...files.map((e) => e.responseEnd))), tasks: window.unparkLongTasks, steps,
    };
  });
  await page.close();
  if (result.state !== 'running') throw new Error('the page failed: ' + result.error);
  return result;
}

async function main() {
  const runs = Number(process.argv[2] || 3);
  const {puppeteer, chromium} = harness.requirements();
  const site = process.env.UNPARK_WEB_PLAYER_SITE || path.join(__dirname, '../build/web/site');
  const server = await harness.serve(site);
  try {
    const results = [];
    for (let i = 0; i < runs; ++i) {
      // A fresh browser and profile each time: nothing comes from its cache.
      const browser = await harness.launch(puppeteer, chromium);
      const r = await once(browser, server.url).finally(() => browser.close());
      const longest = r.tasks.reduce((m, t) => Math.max(m, t.ms), 0);
      const after = r.tasks.filter((t) => t.start >= r.filesIn - 1).reduce((m, t) => Math.max(m, t.ms), 0);
      console.log(`run ${i + 1}: first frame ${r.firstFrame} ms, files in ${r.filesIn} ms, longest task ${Math.round(longest)} ms ` +
                  `(after the files: ${Math.round(after)} ms), long tasks: ${r.tasks.map((t) => Math.round(t.ms)).join(' ')}`);
      console.log('  steps (ms): ' + Object.entries(r.steps).sort((a, b) => a[1] - b[1]).map(([name, ms]) => `${name} ${ms}`).join(', '));
      results.push({...r, longest});
    }
    const names = [...new Set(results.flatMap((r) => Object.keys(r.steps)))];
    console.log('median steps (ms): ' + names.map((name) => [name, median(results.map((r) => r.steps[name] ?? NaN))])
      .sort((a, b) => a[1] - b[1]).map(([name, ms]) => `${name} ${ms}`).join(', '));
    console.log(`median of ${runs}: first frame ${median(results.map((r) => r.firstFrame))} ms, files in ` +
                `${median(results.map((r) => r.filesIn))} ms, first frame after the files ` +
                `${median(results.map((r) => r.firstFrame - r.filesIn))} ms, longest task ` +
                `${Math.round(median(results.map((r) => r.longest)))} ms`);
  } finally {
    server.stop();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
