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

h.run(cases);
