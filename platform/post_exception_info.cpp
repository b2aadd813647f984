/*
 * Turns a crash record into one line of JSON; ordered_json keeps insertion order, where plain json
 * would sort the keys.
 */
#include "platform/post_exception_info.h"

#include <nlohmann/json.hpp>

namespace LuaUsage {

std::string PostExceptionInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["cmd"] = cmd;
  j["method"] = method;
  j["type"] = type;
  j["name"] = name;
  j["reason"] = reason;
  j["stack"] = stack;
  j["kv"] = kv;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace LuaUsage
