// Start-up registration of the engine core's classes: the text asset loader for scene fields
// (std::shared_ptr<TextAsset>). Call once at start (RegisterEverything); again changes nothing.
#pragma once

namespace qz::engine {

void RegisterEngineClasses();

}  // namespace qz::engine
