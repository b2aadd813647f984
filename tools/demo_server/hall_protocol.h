// The small hall protocol of the demo server (ours, for the example hall and the tests).
//
//   heartbeat  server -> client (1, 1), header only, every few seconds; the client echoes it unchanged
//   login      client -> server (100, 1), body = user name; reply (100, 1) "welcome <name>", then the
//              server pushes the notice (300, 1)
//   room list  client -> server (100, 2), header only; reply (100, 2) with the rooms, one "id:name" each,
//              joined by ";"
//   echo       client -> server (200, any); reply at once with the same ids, handle code, reserve and body
//   slow echo  client -> server (201, any); the same reply after the server's echo delay
#pragma once

#include <cstdint>
#include <string_view>

namespace qz::demo::hall {

inline constexpr uint32_t kHeartbeatMain = 1;
inline constexpr uint32_t kHeartbeatAss = 1;
inline constexpr uint32_t kLobbyMain = 100;
inline constexpr uint32_t kLoginAss = 1;
inline constexpr uint32_t kRoomListAss = 2;
inline constexpr uint32_t kEchoMain = 200;
inline constexpr uint32_t kSlowEchoMain = 201;
inline constexpr uint32_t kNoticeMain = 300;
inline constexpr uint32_t kNoticeAss = 1;

inline constexpr std::string_view kWelcomePrefix = "welcome ";
inline constexpr std::string_view kRoomList = "1:Fight the Landlord;2:Mahjong;3:Texas Hold'em";
inline constexpr std::string_view kNotice = "3 tables are waiting for players";

}  // namespace qz::demo::hall
