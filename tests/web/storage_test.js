// Where the browser keeps nothing (private windows: IndexedDB missing, or refusing to
// open) the game still plays, saving in memory, and tells the player so once.
'use strict';

const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';
const PHONE = {...h.PHONE, deviceScaleFactor: 1};

const WAYS = [
  ['no IndexedDB at all', () => Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true})],
  ['IndexedDB that refuses to open', () => Object.defineProperty(window, 'indexedDB', {configurable: true, value: {
    open() { throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.',
                                    'InvalidStateError'); },
  }})],
];

const cases = WAYS.map(([way, breakStorage]) => [`${way}: plays from memory and says so once`, async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const {page, messages, touch} = await h.openPage(browser, server.url, PHONE,
                                                     {beforeLoad: (p) => p.evaluateOnNewDocument(breakStorage)});
    const told = await page.evaluate(() => window.unparkPage.notices);
    assert.equal(told.length, 1, JSON.stringify(told));
    assert.match(told[0], /not saved/);
    await page.waitForFunction(() => document.getElementById('notice').classList.contains('shown'), {timeout: 5000});

    // The game plays and saves as usual (the prefs file holds the answer), in memory.
    await h.tap(page, touch, await h.buttonCentre(page, CONSENT));
    await h.waitFor(page, 'the consent answer', (t) => t.prefs.int.GDPR === 0);

    // Nothing outlives the page: after a reload the question is asked again, and the
    // player is told again, once.
    await page.reload();
    await h.waitRunning(page);
    await h.waitForButtons(page, 'the consent question', (names) => names.includes(CONSENT));
    assert.equal((await page.evaluate(() => window.unparkPage.notices)).length, 1);
    assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
  } finally {
    await browser.close();
    server.stop();
  }
}]);

// Storage full (the origin's quota at one byte): IndexedDB aborts each copy at its
// commit. The player is told once, plays on, and once there is room again the next
// change lands with everything before it.
cases.push(['storage full: told once, and the next change after room is made lands', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  const origin = new URL(server.url).origin;
  let cdp;
  const quota = (quotaSize) => cdp.send('Storage.overrideQuotaForOrigin', quotaSize ? {origin, quotaSize} : {origin});
  try {
    const {page, messages, touch} = await h.openPage(browser, server.url, PHONE, {beforeLoad: async (p) => {
      cdp = await p.createCDPSession();  // a page's session: the quota stays through a reload
      await quota(1);
    }});
    await h.tap(page, touch, await h.buttonCentre(page, CONSENT));
    await h.waitFor(page, 'the consent answer', (t) => t.prefs.int.GDPR === 0);
    await page.waitForFunction(() => window.unparkPage.notices.length > 0, {timeout: 10000});
    const told = await page.evaluate(() => window.unparkPage.notices);
    assert.equal(told.length, 1, JSON.stringify(told));
    assert.match(told[0], /could not be saved/);

    await quota(null);
    await h.command(page, {cmd: 'pause', paused: true});  // the store saves when the app loses focus
    await h.command(page, {cmd: 'pause', paused: false});
    await page.waitForFunction(() => !window.Module.unparkStorageSync.running, {timeout: 10000});
    await page.reload();
    await h.waitRunning(page);
    await h.waitFor(page, 'the saved consent answer', (t) => t.prefs.int.GDPR === 0);
    assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
  } finally {
    await browser.close();
    server.stop();
  }
}]);

h.run(cases);
