// One tab plays at a time: a second tab of the game says it is open elsewhere and starts
// nothing; asked to play there, it takes over once the first has saved and stopped, and
// goes on from what the first had saved; a first tab still starting stops all the same.
'use strict';

const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';
const PHONE = {...h.PHONE, deviceScaleFactor: 1};

// The game's frames run in a tab: its driver's frame count moves on (a tab without the
// game counts none).
async function framesRun(page) {
  const frame = () => page.evaluate(() => (window.unpark ? window.unpark.command({cmd: 'state'}).frame : null));
  const before = await frame();
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const after = await frame();
  return before !== null && after !== before;
}

const cases = [];
cases.push(['a second tab waits, then takes over only when asked', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const first = await h.openPage(browser, server.url, PHONE);
    await h.tap(first.page, first.touch, await h.buttonCentre(first.page, CONSENT));
    await h.waitFor(first.page, 'the consent answer', (t) => t.prefs.int.GDPR === 0);

    const second = await browser.newPage();
    await second.setViewport(PHONE);
    await second.goto(server.url);
    await second.waitForFunction(() => window.unparkPage && window.unparkPage.state === 'elsewhere',
                                 {timeout: 90000, polling: 100});
    const told = await second.evaluate(() => ({
      text: document.getElementById('elsewhere-text').textContent,
      shown: document.getElementById('elsewhere').classList.contains('shown'),
      game: typeof window.unpark,
    }));
    assert.match(told.text, /open in another tab/);
    assert.ok(told.shown);
    assert.equal(told.game, 'undefined', 'the second tab starts no game of its own');
    assert.equal(await first.page.evaluate(() => window.unparkPage.state), 'running', 'the first tab plays on');

    await second.click('#elsewhere button');
    await h.waitRunning(second);
    const stopped = await first.page.evaluate(() => ({
      state: window.unparkPage.state,
      text: document.getElementById('elsewhere-text').textContent,
      writes: !(window.Module.unparkStorageSync && window.Module.unparkStorageSync.stopped),
    }));
    assert.equal(stopped.state, 'elsewhere');
    assert.match(stopped.text, /now open in another tab/);
    assert.equal(stopped.writes, false, 'the first tab copies nothing any more');
    // The answer the first tab saved is there: the question is not asked again.
    await h.waitFor(second, 'the saved consent answer', (t) => t.prefs.int.GDPR === 0);
    const names = (await h.command(second, {cmd: 'ui'})).buttons.map((b) => b.name);
    assert.ok(!names.includes(CONSENT), names.join(', '));
  } finally {
    await browser.close();
    server.stop();
  }
}]);

// The first tab is asked to give up while its game still starts (held here after its
// launch, where it waits for the WebGL check): it goes no further once the check is in,
// and only the second one plays.
cases.push(['a tab asked to give up during its start never runs the game', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const first = await browser.newPage();
    await first.setViewport(PHONE);
    await first.evaluateOnNewDocument(() => {
      let page;
      window.heldWebGL = [];
      Object.defineProperty(window, 'unparkPage', {
        configurable: true,
        get: () => page,
        set: (value) => {
          page = value;
          const whenWebGL = value.whenWebGL;
          value.whenWebGL = (ready) => window.heldWebGL.push(() => whenWebGL(ready));
        },
      });
    });
    await first.goto(server.url);
    await first.waitForFunction(() => window.heldWebGL.length > 0, {timeout: 90000, polling: 20});
    const second = await browser.newPage();
    await second.setViewport(PHONE);
    await second.goto(server.url);
    await second.waitForFunction(() => window.unparkPage && window.unparkPage.state === 'elsewhere',
                                 {timeout: 90000, polling: 20});
    await second.click('#elsewhere button');
    await h.waitRunning(second);
    assert.equal(await framesRun(second), true, 'the second tab runs no game');
    await first.bringToFront();  // a hidden tab gets no frames anyway
    await first.evaluate(() => window.heldWebGL.forEach((go) => go()));
    assert.equal(await first.evaluate(() => window.unparkPage.state), 'elsewhere');
    assert.equal(await framesRun(first), false, 'the first tab runs the game after it gave it up');
  } finally {
    await browser.close();
    server.stop();
  }
}]);

h.run(cases);
