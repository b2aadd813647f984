/*
 * Keeps reply handlers by command and runs them once when the matching reply comes in. SendMessage
 * files the handler and leaves the sending to the derived class through OnSendMessage;
 * OnRecvMessage parses the reply and takes the command's whole entry out of the map. Both work on
 * that map without a lock, so they belong on one thread.
 */
#include "platform/base_platform_bridge.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace LuaUsage {

using qz::engine::Log;

std::optional<BasePlatformBridge::PlatformMsg> BasePlatformBridge::ParseMsg(const std::string& msg) {
  const nlohmann::json j = nlohmann::json::parse(msg, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto cmd = j.find("cmd");
  if (cmd == j.end() || !cmd->is_string()) return std::nullopt;
  PlatformMsg out;
  out.cmd = cmd->get<std::string>();
  if (auto value = j.find("value"); value != j.end() && !value->is_null()) {
    // A value of 5 becomes the text "5". With replace, dump substitutes invalid UTF-8 instead of
    // throwing.
    out.value = value->is_string() ? value->get<std::string>()
                                   : value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return out;
}

void BasePlatformBridge::SendMessage(const std::string& cmd, MsgHandler msgHandler) {
  // Until the first send there is no map, which OnRecvMessage reports as a nil handler list.
  if (!mPlatformMsgHandler) mPlatformMsgHandler.emplace();
  (*mPlatformMsgHandler)[cmd].push_back(std::move(msgHandler));
  // Comes after filing the handler, so a reply that arrives inside this call already finds it.
  OnSendMessage(cmd);
}

void BasePlatformBridge::OnRecvMessage(const std::string& msg) {
  if (!mPlatformMsgHandler) {
    Log::Warning("OnRecvMessage error:handler list is nil");
    return;
  }
  const std::optional<PlatformMsg> reply = ParseMsg(msg);
  if (!reply) {
    Log::Warning("OnRecvMessage error:jsonMsg is nil");
    return;
  }
  auto it = mPlatformMsgHandler->find(reply->cmd);
  if (it == mPlatformMsgHandler->end()) {
    Log::Info("OnRecvMessage error:msg handler is nil");
    return;
  }
  // Taken out first: a throwing handler must not make the others run again on the next reply,
  // and handlers armed meanwhile must survive.
  std::vector<MsgHandler> handlers = std::move(it->second);
  mPlatformMsgHandler->erase(it);
  std::exception_ptr first;
  for (const MsgHandler& h : handlers) {
    if (!h) continue;
    try {
      h(reply->value);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace LuaUsage
