// qzhost's body: sets the application up from the options, loads the start scene, runs the frame
// loop in real time and turns the outcome into an exit code.
#pragma once

#include "app/host_options.h"

namespace qz::app {

// Exit codes besides the script's own quit code.
constexpr int kExitBadInput = 2;      // bad flags, app folder, scene or boot file
constexpr int kExitStrict = 70;       // --strict and an exception reached the engine log
constexpr int kExitInterrupted = 130;  // SIGINT
constexpr int kExitTerminated = 143;   // SIGTERM

int RunHost(const HostOptions& options);

// Every binding set, builtin module and scene component class of the framework.
void RegisterEverything();

}  // namespace qz::app
