// The interface components by class name, for scene files and AddComponent. Registered once at
// start by the host (RegisterEverything); idempotent.
#pragma once

void RegisterUiComponents();
