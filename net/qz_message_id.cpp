/*
 * Formats a key as text: "MainID:5;AssistantID:1" for ids 5 and 1.
 */
#include "net/qz_message_id.h"

namespace Sockets {

std::string QZMessageID::ToString() const {
  return "MainID:" + std::to_string(MainID) + ";AssistantID:" + std::to_string(AssistantID);
}

}  // namespace Sockets
