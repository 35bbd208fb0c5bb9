// The page as a player first sees it, on a phone (portrait, pixel ratio 3, touch) and on
// a desktop (landscape, mouse): it loads without errors, the canvas fills the window at
// the device's pixel ratio, the phone browser's scrolling and zooming are switched off,
// and once a level starts the screenshot shows the board's asphalt and the car's paint.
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

h.run(cases);
