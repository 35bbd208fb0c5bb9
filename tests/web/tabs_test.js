// One tab plays at a time: a second tab of the game says it is open elsewhere and starts
// nothing; asked to play there, it takes over once the first has saved and stopped, and
// goes on from what the first had saved.
'use strict';

const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';
const PHONE = {...h.PHONE, deviceScaleFactor: 1};

h.run([['a second tab waits, then takes over only when asked', async () => {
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
}]]);
