// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Makes SIGTERM, SIGINT and SIGHUP end the application the normal way: its event loop returns and
// everything is destroyed in order, as when the pupil closes it. A signal that comes before the
// event loop runs (during the start-up dialogue) ends it as soon as it starts. Call once, after
// the application object is made.
void QuitOnTerminationSignals();

} // namespace platform
