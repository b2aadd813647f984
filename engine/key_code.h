// Keys of the device's keyboard (the Android back button arrives as Escape), with the engine's
// usual numbering, and their script names ("escape", "space", "return", "a", "0", "`", ...).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qz::engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  Menu = 319,
};

struct KeyInfo {
  KeyCode code;
  std::string_view enumName;  // KeyCode.Escape
  std::string_view keyName;   // "escape" (empty for None)
};

// Every key above, in enum order.
std::span<const KeyInfo> AllKeys();
// By script name, exactly as listed ("escape", not "Escape").
std::optional<KeyCode> KeyFromName(std::string_view name);
// A KeyCode value of the list above.
std::optional<KeyCode> KeyFromNumber(long long value);

}  // namespace qz::engine
