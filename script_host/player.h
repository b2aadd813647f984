// NSLuaGame.Player: the record of one player that the hall hands to a game module.
#pragma once

#include <cstdint>
#include <string>

namespace NSLuaGame {

struct Player {
  std::int32_t UserId = 0;
  std::uint32_t SeatNo = 0;
  std::int64_t Money = 0;
  std::string NickName;
  std::int32_t LogoID = 0;
};

}  // namespace NSLuaGame
