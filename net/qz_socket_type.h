// Sockets::QZSocketType: the name of a connection, used in log lines as the enumerator's name.
#pragma once

#include <cstdint>
#include <string>

namespace Sockets {

enum class QZSocketType : int32_t { None = 0, Center = 1, Plat = 2, Room = 3, PCRoom = 4, Unknow = 5 };

// "None", "Center", ... ; the number in decimal for a value outside the list.
std::string ToString(QZSocketType type);

}  // namespace Sockets
