// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace app {

// Makes SIGTERM, SIGINT and SIGHUP end the program whatever it is doing: the start-up dialogue, a
// message box, the quiz, the result phase, a print under way. As soon as an event loop (the main
// one or a dialog's) sees the signal, `cleanUp` runs; then the program ends the way that signal
// ends a program that does not handle it, so that whoever started it sees which signal ended it.
// Once one has come, a further one of them ends the program at once, even while `cleanUp` runs.
// A signal the program was started with ignored (nohup ignores SIGHUP) stays ignored. Call once,
// after the application object is made; until then each of them ends the program at once, and so
// it stays, with a warning on stderr, when there is no socket pair to be had for them.
void EndOnTerminationSignals(std::function<void()> cleanUp);

} // namespace app
