// Playing in the browser as on a phone: real touch events on the canvas answer the
// consent question, start the level, swipe its car off the board and collect the coins;
// the page neither scrolls nor zooms meanwhile, sound (made in the page) starts with the
// first gesture, swipes vibrate, and coins and level survive reloads (also in the middle of a level).
'use strict';

const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();

// Smaller than a real phone's pixel ratio: the software GL of the test machine draws
// about ten frames a second at this size, so the game runs in real time.
const PHONE = {...h.PHONE, deviceScaleFactor: 1};
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Before the page's scripts: what the page does with touch moves, and the vibrations.
async function watchPage(page) {
  await page.evaluateOnNewDocument(() => {
    window.touchMoves = {seen: 0, prevented: 0};
    document.addEventListener('touchmove', (event) => {
      window.touchMoves.seen += 1;
      if (event.defaultPrevented) window.touchMoves.prevented += 1;
    });  // bubbling, after the canvas's own listener
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
}

// Screen direction (unit, engine pixels) of a car's forward axis.
function forwardOnScreen(s, car) {
  const yaw = car.euler[1] * Math.PI / 180;
  const ahead = [car.position[0] + Math.sin(yaw), car.position[1] + 0.5, car.position[2] + Math.cos(yaw)];
  const a = car.screen;
  const b = h.project(s.camera, s.screenSize, ahead);
  const length = Math.hypot(b[0] - a[0], b[1] - a[1]);
  return [(b[0] - a[0]) / length, (b[1] - a[1]) / length];
}

// Starts the level shown with a tap on the board, once the consent panel is gone and the
// camera's opening zoom has run (about 2.2 s after the launch).
async function startLevel(page, touch) {
  await h.waitFor(page, 'the start stage', (t) => t.startStage && t.time > 2.2 && t.touchEnabled);
  await h.waitForButtons(page, 'the consent panel to close', (names) => !names.includes(CONSENT));
  const s = await h.state(page);
  await h.tap(page, touch, [s.screenSize[0] / 2, s.screenSize[1] / 2]);
  return carsReady(page);
}

// The level's cars are on the board and take swipes.
const carsReady = (page) => h.waitFor(page, 'the cars to take touches',
    (t) => !t.startStage && !t.winStage && t.touchEnabled && t.level.cars.length > 0 &&
           t.level.cars.every((c) => c.interactable && !c.moving && c.screen));

// Swipes every car off the board: forward first, backward when it did not get away.
async function playToWin(page, touch) {
  for (let round = 0; round < 8; ++round) {
    let s = await h.state(page);
    if (s.winStage) return s;
    const parked = s.level.cars.filter((c) => c.active && !c.finishing && !c.moving && c.interactable && c.screen);
    for (const car of parked) {
      const [dx, dy] = forwardOnScreen(s, car);
      const sign = round % 2 === 0 ? 1 : -1;
      const length = 0.25 * s.screenSize[1] * sign;
      await h.swipe(page, touch, car.screen, [car.screen[0] + dx * length, car.screen[1] + dy * length]);
      await h.waitFor(page, `car ${car.index} to come to rest or leave`, (t) => {
        const now = t.level && t.level.cars.find((c) => c.index === car.index);
        return t.winStage || !now || now.finishing || !now.active || (!now.moving && !now.bouncing);
      });
      s = await h.state(page);
    }
  }
  return h.waitFor(page, 'the win stage', (t) => t.winStage);
}

h.run([
  ['a level is played to the win stage by touch, and the page never moves', async () => {
    const server = await h.serve(site);
    const browser = await h.launch(puppeteer, chromium);
    try {
      const {page, messages, touch} = await h.openPage(browser, server.url, PHONE, {beforeLoad: watchPage});
      // Sound waits for a gesture: held until the first touch below.
      await page.evaluate(() => window.unpark.suspendAudio());
      assert.notEqual(await page.evaluate(() => window.unpark.audioState()), 'running');

      await h.tap(page, touch, await h.buttonCentre(page, CONSENT));
      await h.waitFor(page, 'the consent answer', (t) => t.prefs.int.GDPR === 0);
      await page.waitForFunction(() => window.unpark.audioState() === 'running', {timeout: 10000});
      // The page ships no sound files: the music it plays is made by the game's synthesiser.
      await h.waitFor(page, 'the music',
          (t) => t.audio.playing.some((p) => String(p.clip).startsWith('background_music')));

      const started = await startLevel(page, touch);
      assert.equal(started.currentLevelId, 0);
      const won = await playToWin(page, touch);
      assert.equal(won.winStage, true);

      const view = await page.evaluate(() => ({
        scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
        moves: window.touchMoves, vibrations: window.vibrations.length}));
      assert.deepEqual([view.scrollX, view.scrollY, view.scale], [0, 0, 1], 'the page scrolled or zoomed');
      assert.ok(view.moves.seen > 0 && view.moves.prevented === view.moves.seen,
                `touch moves the browser could still use: ${JSON.stringify(view.moves)}`);
      assert.ok(view.vibrations > 0, 'a swipe vibrates through navigator.vibrate');

      // The coins fly to the panel; then a tap on the board collects them and goes on.
      const collected = await h.waitFor(page, 'the coins to arrive', (t) => t.winStage && t.touchEnabled);
      await h.tap(page, touch, [collected.screenSize[0] / 2, collected.screenSize[1] * 0.16]);
      const next = await h.waitFor(page, 'the next level', (t) => !t.winStage && t.currentLevelId === 1);
      assert.ok(next.coins > 0, 'the level paid coins');

      // Reload in the middle of the next level (one swipe made): same level, same coins,
      // consent kept.
      const playing = await carsReady(page);
      const car = playing.level.cars[0];
      await h.swipe(page, touch, car.screen, [car.screen[0], car.screen[1] + 0.2 * playing.screenSize[1]]);
      await page.reload();
      await h.waitRunning(page);
      const reloaded = await h.waitFor(page, 'the relaunched game', (t) => t.level !== null);
      assert.equal(reloaded.currentLevelId, 1);
      assert.equal(reloaded.coins, next.coins);
      assert.equal(reloaded.startStage, true);
      const {buttons} = await h.command(page, {cmd: 'ui'});
      assert.ok(!buttons.some((b) => b.name === CONSENT), 'the consent question came back');

      // What the browser keeps: prefs, the save file, the journal's appended lines, beside
      // the purchase stand-in's account directory.
      const stored = await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/save');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          request.onsuccess = () => resolve(request.result);
        };
      }));
      for (const file of ['prefs.json', 'StoreData.dat', 'events.jsonl'])
        assert.ok(stored.includes('/save/unpark/' + file), `${file} among the stored: ${stored.join(', ')}`);
      assert.equal(reloaded.purchases.accountDirectory, '/save/unpark-store');

      assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
    } finally {
      await browser.close();
      server.stop();
    }
  }],
]);
