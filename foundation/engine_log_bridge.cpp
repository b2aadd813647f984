#include "foundation/engine_log_bridge.h"

#include "engine/log.h"

namespace Tools::detail {

void EngineLogInfo(const std::string& message) { qz::engine::Log::Info(message); }
void EngineLogError(const std::string& message) { qz::engine::Log::Error(message); }

}  // namespace Tools::detail
