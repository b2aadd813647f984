#include "foundation/engine_log_bridge.h"

#include <cstdio>

namespace Tools::detail {

void EngineLogInfo(const std::string& message) { std::fprintf(stderr, "[info] %s\n", message.c_str()); }
void EngineLogError(const std::string& message) { std::fprintf(stderr, "[error] %s\n", message.c_str()); }

}  // namespace Tools::detail
