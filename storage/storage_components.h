// The storage library's components by class name (scene files, add-by-name): "FindShader",
// "Tools.QZFileTools", "UtilTest". Registered once at start by the host (RegisterEverything);
// idempotent.
#pragma once

void RegisterStorageComponents();
