// The page as a player first sees it, on a phone (portrait, pixel ratio 3, touch) and on
// a desktop (landscape, mouse): it loads without errors, the canvas fills the window at
// the device's pixel ratio, the phone browser's scrolling and zooming are switched off,
// and once a level starts the screenshot shows the board's asphalt and the car's paint.
// And the phone turned (390 x 844 -> 844 x 390 -> 390 x 844, a real viewport change): at
// each the game's buttons inside the screen, large enough and apart, every board corner
// inside the free rectangle and off the banner, and the upright hint a small strip clear
// of the consent panel's texts and the level label.
'use strict';

const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();
const CONSENT = 'GDPRCanvas/Panel/Window/PersonalisedButton';

const VIEWS = [
  {name: 'phone, portrait, pixel ratio 3, touch', viewport: h.PHONE},
  {name: 'desktop, landscape, mouse', viewport: {width: 1280, height: 720, deviceScaleFactor: 1}},
];

// A press at engine pixels by the view's own pointer: a finger or the mouse.
async function press(view, page, touch, at) {
  if (view.viewport.hasTouch) return h.tap(page, touch, at);
  const {x, y} = await h.cssPoint(page, at);
  await page.mouse.click(x, y);
}

// The board's asphalt: blue-grey, darker than mid grey (as the native render tests say).
const asphalt = ({r, g, b}) => b > r && b > g && r + g + b > 120 && r + g + b < 420;

async function boardColours(view, page, touch) {
  await h.waitFor(page, 'the start stage', (t) => t.startStage && t.time > 2.2 && t.touchEnabled, 90);
  await h.waitForButtons(page, 'the consent panel to close', (names) => !names.includes(CONSENT), 60);
  const shown = await h.state(page);
  await press(view, page, touch, [shown.screenSize[0] / 2, shown.screenSize[1] / 2]);
  // In play, the start panel faded out, the camera at rest at its play angle.
  let before = {frame: -1, camera: ''};
  const s = await h.waitFor(page, 'the level in play, the camera at rest', (t) => {
    const now = {frame: t.frame, camera: JSON.stringify(t.camera)};
    const still = now.frame > before.frame && now.camera === before.camera;
    before = now;
    return still && !t.startStage && t.level.cars.length > 0 && t.level.cars.every((c) => c.screen && !c.moving) &&
           t.environment.startPanel.alpha === 0;
  }, 90);
  const car = s.level.cars[0];
  // The camera as the state reports it puts the car where the game says it is.
  const centre = h.project(s.camera, s.screenSize, [car.position[0], car.position[1] + 0.5, car.position[2]]);
  assert.ok(Math.hypot(centre[0] - car.screen[0], centre[1] - car.screen[1]) < 3,
            `projection ${centre} against the game's ${car.screen}`);

  // The bonnet (painted, in front of the windows) and the cell centres the car leaves free.
  const yaw = car.euler[1] * Math.PI / 180;
  const bonnet = h.project(s.camera, s.screenSize, [car.position[0] + 0.62 * Math.sin(yaw), car.position[1] + 0.41,
                                                    car.position[2] + 0.62 * Math.cos(yaw)]);
  const [columns, rows] = s.level.size;
  const free = [];
  for (let column = 0; column < columns; ++column) {
    for (let row = 0; row < rows; ++row) {
      const x = column + 0.5, z = rows - row - 0.5;
      if (Math.hypot(x - car.position[0], z - car.position[2]) > 1.6) free.push(h.project(s.camera, s.screenSize, [x, 0, z]));
    }
  }
  assert.ok(free.length >= 2, 'the first level leaves cells free');
  const [paint, ...cells] = await h.sampleCanvas(page, [bonnet, ...free]);
  const {saturation} = h.hueOf(paint);
  assert.ok(saturation > 0.25 && !asphalt(paint), `the car's paint: ${JSON.stringify(paint)}`);
  for (const cell of cells) assert.ok(asphalt(cell), `a free cell: ${JSON.stringify(cell)}`);
}

const rectOf = ([x, y, w, h]) => ({x, y, w, h});
const inside = (a, b, slack) => a.x >= b.x - slack && a.y >= b.y - slack && a.x + a.w <= b.x + b.w + slack &&
                                a.y + a.h <= b.y + b.h + slack;
const shared = (a, b) => Math.max(0, Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x)) *
                         Math.max(0, Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y));

// What the native layout test checks, through the page's test hook: every listed button
// inside the screen and the safe area (a whole-screen catcher need not be), at least the
// least tap target, no two top-most ones on top of each other; with a level on the board,
// every corner of it inside the free rectangle and off the banner.
async function checkLayout(page, where) {
  const s = await h.state(page);
  const {buttons} = await h.command(page, {cmd: 'ui'});
  const screen = {x: 0, y: 0, w: s.screenSize[0], h: s.screenSize[1]};
  const safe = rectOf(s.layout.safeArea);
  const topMost = [];
  for (const b of buttons) {
    const r = rectOf(b.rect);
    const catcher = inside(screen, r, 0.5);
    assert.ok(inside(r, screen, 0.5) && (catcher || inside(r, safe, 0.5)), `${where}: ${b.name} ${b.rect} off the screen`);
    assert.ok(Math.min(r.w, r.h) >= s.layout.minTarget - 0.5, `${where}: ${b.name} ${b.rect} under ${s.layout.minTarget} px`);
    if (!b.topMost) continue;
    for (const [other, o] of topMost)
      assert.ok(catcher || inside(screen, o, 0.5) || shared(r, o) < 1, `${where}: ${b.name} overlaps ${other}`);
    topMost.push([b.name, r]);
  }
  assert.ok(topMost.length >= 3, `${where}: the buttons on top: ${topMost.map(([n]) => n).join(', ')}`);
  if (!s.level || s.startStage) return s;
  const free = rectOf(s.layout.free);
  const banner = s.layout.banner ? rectOf(s.layout.banner) : null;
  for (let x = 0; x <= s.level.size[0]; ++x) {
    for (let z = 0; z <= s.level.size[1]; ++z) {
      const [px, py] = h.project(s.camera, s.screenSize, [x, 0, z]);
      const corner = {x: px, y: py, w: 0, h: 0};
      assert.ok(inside(corner, free, 1), `${where}: board corner ${x}, ${z} at ${px}, ${py} outside ${s.layout.free}`);
      assert.ok(!banner || !inside(corner, banner, 0), `${where}: board corner ${x}, ${z} under the banner`);
    }
  }
  return s;
}

// Frames until the camera and every listed button have come to rest (the HUD's buttons
// slide in and out).
async function settle(page) {
  let before = '';
  const end = Date.now() + 30000;
  for (;;) {
    const s = await h.state(page);
    const {buttons} = await h.command(page, {cmd: 'ui'});
    const now = JSON.stringify([s.camera, buttons]);
    if (now === before) return;
    assert.ok(Date.now() < end, 'the screen never came to rest');
    before = now;
    await h.nextFrame(page);
    await h.nextFrame(page);
  }
}

// Turns the phone: a new viewport, then frames until the game draws at its new size and
// its camera has come to rest.
async function turn(page, viewport) {
  await page.setViewport(viewport);
  const ratio = Math.min(viewport.deviceScaleFactor, 2);
  const size = [viewport.width * ratio, viewport.height * ratio];
  let before = '';
  await h.waitFor(page, `the game at ${size}`, (t) => {
    const now = JSON.stringify(t.camera);
    const still = now === before;
    before = now;
    return t.screenSize[0] === size[0] && t.screenSize[1] === size[1] && still;
  }, 60);
  await settle(page);
}

// The notice box in engine pixels (origin bottom left), and whether it shows as a strip.
const noticeBox = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const r = box.getBoundingClientRect();
  const ratio = canvas.width / canvas.getBoundingClientRect().width;
  return {rect: [r.left * ratio, (innerHeight - r.bottom) * ratio, r.width * ratio, r.height * ratio], text: box.textContent,
          shown: box.classList.contains('shown'), strip: box.classList.contains('strip')};
});

async function checkNoticeClear(page, names, where) {
  const notice = await noticeBox(page);
  const {texts} = await h.command(page, {cmd: 'ui'});
  const kept = texts.filter((t) => names.some((n) => t.name.startsWith(n)));
  assert.ok(kept.length > 0, `${where}: none of ${names} on screen: ${texts.map((t) => t.name).join(', ')}`);
  for (const t of kept)
    assert.ok(shared(rectOf(notice.rect), rectOf(t.rect)) < 1, `${where}: the notice ${notice.rect} covers "${t.text}" ${t.rect}`);
}

// Records, in the page, when the notice box first shows and when it goes again, and every
// event of a press that reaches the game's canvas (the window sees them first, whatever the
// game's own handlers do with them). Run in the page, before its load or after.
function watchStripInPage() {
  const start = () => {
    const box = document.getElementById('notice');
    const canvas = document.getElementById('canvas');
    const seen = window.stripWatch = {shownAt: null, hiddenAt: null, onCanvas: []};
    new MutationObserver(() => {
      const shown = box.classList.contains('shown');
      if (shown && seen.shownAt === null) seen.shownAt = performance.now();
      if (!shown && seen.shownAt !== null && seen.hiddenAt === null) seen.hiddenAt = performance.now();
    }).observe(box, {attributes: true, attributeFilter: ['class']});
    for (const type of ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click'])
      window.addEventListener(type, (event) => { if (event.target === canvas) seen.onCanvas.push(type); }, {capture: true});
  };
  if (document.getElementById('notice')) start();
  else document.addEventListener('DOMContentLoaded', start);
}

// The strip goes by itself 6 s after it showed (by the page's clock). What should put it
// away at once is only tried with 3 s of those to spare (the moment it shows leaves them
// even under load), and then it must be gone well before its own 6 s: so a slow machine
// neither fails the check nor passes it by the strip's timer.
const STRIP_SPARE_MS = 3000;
const STRIP_OWN_MS = 6000;

// False (with a note) when the strip is too old to try what should put it away.
async function stripYoung(page, what) {
  const age = await page.evaluate(() => performance.now() - window.stripWatch.shownAt);
  if (age <= STRIP_OWN_MS - STRIP_SPARE_MS) return true;
  console.log(`note: the strip was ${Math.round(age)} ms old by the time ${what} could be tried; not tried`);
  return false;
}

async function stripGoneAtOnce(page, what) {
  await page.waitForFunction(() => window.stripWatch.hiddenAt !== null, {timeout: 30000});
  const {shownAt, hiddenAt} = await page.evaluate(() => window.stripWatch);
  assert.ok(hiddenAt - shownAt < STRIP_OWN_MS - 100, `${what}: the strip stayed until its own time was up`);
}

// A tap on the strip puts it away at once and none of its events reach the game under it
// (at the start stage the house banner there would open the store); a strip gone by its
// own time mid-tap would let the rest of the tap through, as it should.
async function tapStrip(page, touch) {
  if (!(await stripYoung(page, 'a tap on it'))) return;
  const centre = await page.evaluate(() => {
    const r = document.getElementById('notice').getBoundingClientRect();
    window.stripWatch.onCanvas = [];
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  });
  await h.tapCss(page, touch, centre);
  await stripGoneAtOnce(page, 'a tap on it');
  await h.nextFrame(page);
  assert.deepEqual(await page.evaluate(() => window.stripWatch.onCanvas), [], 'the tap on the strip reached the game');
}

const LANDSCAPE = {...h.PHONE, width: 844, height: 390, isLandscape: true};

const turned = ['phone turned to landscape and back: everything on screen, the hint clear of the texts and gone once upright', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const {page, messages, touch} = await h.openPage(browser, server.url, h.PHONE);
    await h.waitForButtons(page, 'the consent panel', (names) => names.includes(CONSENT), 60);
    await checkLayout(page, 'portrait, consent');
    assert.equal((await noticeBox(page)).shown, false, 'no hint while upright');
    await page.evaluate(watchStripInPage);

    // The hint shows as the phone turns, while the game still settles at its new size.
    await page.setViewport(LANDSCAPE);
    await page.waitForFunction(() => document.getElementById('notice').classList.contains('shown'), {timeout: 10000});
    const notice = await noticeBox(page);
    assert.match(notice.text, /upright/);
    assert.ok(notice.strip, 'the hint is the small strip');
    await tapStrip(page, touch);
    await turn(page, LANDSCAPE);
    await checkLayout(page, 'landscape, consent');
    await checkNoticeClear(page, ['GDPRCanvas/Panel/Window/'], 'landscape, consent');

    await h.tap(page, touch, await h.buttonCentre(page, CONSENT));
    await h.waitFor(page, 'the consent answer', (t) => t.prefs.int.GDPR === 0, 60);
    await h.waitFor(page, 'the start stage', (t) => t.startStage && t.time > 2.2 && t.touchEnabled, 90);
    await checkNoticeClear(page, ['HudCanvas/Panel/SafeArea/Level'], 'landscape, start stage');
    const shown = await h.state(page);
    await h.tap(page, touch, [shown.screenSize[0] / 2, shown.screenSize[1] / 2]);
    await h.waitFor(page, 'the level in play', (t) => !t.startStage && t.touchEnabled && t.level.cars.length > 0 &&
                                                        t.level.cars.every((c) => c.screen && !c.moving), 90);
    await turn(page, LANDSCAPE);
    await checkLayout(page, 'landscape, in play');
    await turn(page, h.PHONE);
    await checkLayout(page, 'portrait again, in play');
    assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
    await page.close();

    // Opened on its side, then turned upright while the hint shows: the hint goes at once
    // (it was left standing, squeezed to a narrow column over the banner).
    const second = await h.openPage(browser, server.url, LANDSCAPE,
                                    {beforeLoad: (p) => p.evaluateOnNewDocument(watchStripInPage)});
    await second.page.waitForFunction(() => document.getElementById('notice').classList.contains('shown'), {timeout: 10000});
    if (await stripYoung(second.page, 'turning upright')) {
      await second.page.setViewport(h.PHONE);
      await stripGoneAtOnce(second.page, 'turned upright');
    }
  } finally {
    await browser.close();
    server.stop();
  }
}];

const cases = VIEWS.map((view) => [`${view.name}: loads cleanly, fills the window, shows the board`, async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const {page, messages, touch} = await h.openPage(browser, server.url, view.viewport);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      const style = (element) => getComputedStyle(element);
      return {
        canvas: [canvas.width, canvas.height], css: [rect.width, rect.height], inner: [innerWidth, innerHeight],
        ratio: devicePixelRatio, loadMs: window.unparkPage.loadMs,
        touchAction: [style(canvas).touchAction, style(document.body).touchAction],
        overscroll: [style(document.documentElement).overscrollBehaviorY, style(document.body).overscrollBehaviorY],
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
    console.log(`     ${view.name}: running ${layout.loadMs} ms after navigation`);
    const v = view.viewport;
    assert.deepEqual(layout.css, [v.width, v.height], 'the canvas fills the window');
    // The render-scale cap: at most two device pixels per CSS pixel (both views are within
    // the pixel budget), the browser upscaling the rest.
    const ratio = Math.min(v.deviceScaleFactor, 2);
    assert.deepEqual(layout.canvas, [v.width * ratio, v.height * ratio],
                     'the drawing buffer has the device\'s pixels up to the cap');
    assert.deepEqual((await h.state(page)).screenSize, layout.canvas, 'the game draws at that size');
    assert.deepEqual(layout.touchAction, ['none', 'none']);
    assert.deepEqual(layout.overscroll, ['none', 'none']);
    assert.match(layout.viewport, /user-scalable=no/);

    await press(view, page, touch, await h.buttonCentre(page, CONSENT));
    await h.waitFor(page, 'the consent answer', (t) => t.prefs.int.GDPR === 0, 60);
    await boardColours(view, page, touch);
    assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
  } finally {
    await browser.close();
    server.stop();
  }
}]);

// A browser that offers WebGL 2 but makes no context (here: WebGL switched off) is told
// what it lacks, by the page's check or by the game when its canvas gets none (a worker
// may still make one), and the game never runs.
cases.push(['a browser that makes no WebGL context is told so, and nothing starts', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium, ['--disable-webgl']);
  try {
    const page = await browser.newPage();
    await page.setViewport(h.PHONE);
    await page.goto(server.url);
    await page.waitForFunction(() => window.unparkPage && window.unparkPage.state !== 'loading', {timeout: 60000});
    const shown = await page.evaluate(() => ({state: window.unparkPage.state, error: window.unparkPage.error,
                                              game: !!window.unpark}));
    assert.equal(shown.state, 'failed');
    assert.match(shown.error, /WebGL 2/);
    assert.equal(shown.game, false, 'the game started anyway');
  } finally {
    await browser.close();
    server.stop();
  }
}]);

cases.push(turned);

h.run(cases);
