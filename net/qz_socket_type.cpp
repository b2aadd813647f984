/*
 * Turns a connection type into text for log lines.
 */
#include "net/qz_socket_type.h"

namespace Sockets {

std::string ToString(QZSocketType type) {
  switch (type) {
    case QZSocketType::None: return "None";
    case QZSocketType::Center: return "Center";
    case QZSocketType::Plat: return "Plat";
    case QZSocketType::Room: return "Room";
    case QZSocketType::PCRoom: return "PCRoom";
    case QZSocketType::Unknow: return "Unknow";
  }
  // Reached by a value cast from outside the list: 9 gives "9".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Sockets
