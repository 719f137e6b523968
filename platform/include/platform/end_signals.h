// SIGTERM and SIGINT end the program through its normal shut-down: the main window is asked to
// close at the next look at the message queue, and a message box still waiting for an answer is
// answered with its cancel (escape) button.
#pragma once

namespace platform {

// Installs the handlers; the process entry calls it before WinMain.
void EndOnTerminationSignals();

}  // namespace platform
