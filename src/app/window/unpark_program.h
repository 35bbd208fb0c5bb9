// The unpark program: the game in a window, played with the mouse (touch in the
// browser), with sound; or the driver's commands of a script, in the window or offscreen
// through EGL, where "screenshot" writes what is on screen.
//
// With --script the commands run one after another at the driver's fixed frame time,
// every frame shown in the window; each reply goes to standard output. A failed command
// is reported as "error: FILE:LINE: message" on standard error and the script goes on;
// the exit status is then 2. After the script (without "quit") the window stays open
// for play; offscreen the program ends.
#pragma once

#include "app/window/unpark_options.h"

// Returns the process exit status.
int RunUnpark(const UnparkOptions& options);
