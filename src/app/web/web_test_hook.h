// The browser tests' way into the game (only in the test page, site-test/): the headless
// driver's command protocol (docs/sim.md) as window.unpark.command({...}), which answers
// with the reply object, run on the game the page shows.
#pragma once

class SimDriver;

// Installs window.unpark for `driver`, which must outlive the page.
void InstallWebTestHook(SimDriver& driver);
