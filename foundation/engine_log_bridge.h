// Where the foundation writes engine log entries. One place, so the classes here stay free of the
// log's own headers.
#pragma once

#include <string>

namespace Tools::detail {

void EngineLogInfo(const std::string& message);
void EngineLogError(const std::string& message);

}  // namespace Tools::detail
