// The WebAssembly build plays the stored replay (tests/scenarios/determinism_replay.json)
// to the same hashes as the native build, through level 1, its win, level 2 and a store
// visit in level 3: a restart gives the replay its fixed start, and
// all its commands run in one task of the page, so no frame of the page's own real-time
// loop comes between them. The canvas is small (drawing is not part of the hash; the game
// runs on the driver's screen size).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');
const {assert} = h;

const {site, puppeteer, chromium} = h.requirements();
const SCRIPT = JSON.parse(fs.readFileSync(path.join(__dirname, '../scenarios/determinism_replay.json'), 'utf8'));
const SMALL = {width: 108, height: 192, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

h.run([['the stored replay reaches the native hashes', async () => {
  const server = await h.serve(site);
  const browser = await h.launch(puppeteer, chromium);
  try {
    const {page, messages} = await h.openPage(browser, server.url, SMALL);
    const result = await page.evaluate((commands) => {
      const hashes = [];
      for (const command of commands) {
        const reply = window.unpark.command(command);
        if (!reply.ok) return {failed: command, reply};
        if (command.cmd === 'hash') hashes.push(reply.hash);
      }
      return {hashes};
    }, SCRIPT.commands);
    assert.equal(result.failed, undefined, `${JSON.stringify(result.failed)} answered ${JSON.stringify(result.reply)}`);
    assert.deepEqual(result.hashes, SCRIPT.hashes, 'the browser build plays the replay differently from the native build');
    assert.deepEqual(h.browserErrors(messages, h.nativeLaunchErrors()), []);
  } finally {
    await browser.close();
    server.stop();
  }
}]]);
