/*
 * Holds one constant table of keys and answers every query from it: the whole list, a search by
 * script name, or a search by number. Both searches walk the table from the start and give nullopt
 * when no row matches. There is no changing state, so calls need no order or lock.
 */
#include "engine/key_code.h"

#include <algorithm>
#include <array>

namespace qz::engine {
namespace {

// The array's length is deduced from the rows, so a new key needs only a new row here beside its
// enum value. Rows follow the enum's order, which AllKeys promises. A key without a row cannot be
// found by name or number.
constexpr std::array kKeys = {
    KeyInfo{KeyCode::None, "None", ""},
    KeyInfo{KeyCode::Backspace, "Backspace", "backspace"},
    KeyInfo{KeyCode::Tab, "Tab", "tab"},
    KeyInfo{KeyCode::Return, "Return", "return"},
    KeyInfo{KeyCode::Escape, "Escape", "escape"},
    KeyInfo{KeyCode::Space, "Space", "space"},
    KeyInfo{KeyCode::Alpha0, "Alpha0", "0"},
    KeyInfo{KeyCode::Alpha1, "Alpha1", "1"},
    KeyInfo{KeyCode::Alpha2, "Alpha2", "2"},
    KeyInfo{KeyCode::Alpha3, "Alpha3", "3"},
    KeyInfo{KeyCode::Alpha4, "Alpha4", "4"},
    KeyInfo{KeyCode::Alpha5, "Alpha5", "5"},
    KeyInfo{KeyCode::Alpha6, "Alpha6", "6"},
    KeyInfo{KeyCode::Alpha7, "Alpha7", "7"},
    KeyInfo{KeyCode::Alpha8, "Alpha8", "8"},
    KeyInfo{KeyCode::Alpha9, "Alpha9", "9"},
    KeyInfo{KeyCode::BackQuote, "BackQuote", "`"},
    KeyInfo{KeyCode::A, "A", "a"},
    KeyInfo{KeyCode::B, "B", "b"},
    KeyInfo{KeyCode::C, "C", "c"},
    KeyInfo{KeyCode::D, "D", "d"},
    KeyInfo{KeyCode::E, "E", "e"},
    KeyInfo{KeyCode::F, "F", "f"},
    KeyInfo{KeyCode::G, "G", "g"},
    KeyInfo{KeyCode::H, "H", "h"},
    KeyInfo{KeyCode::I, "I", "i"},
    KeyInfo{KeyCode::J, "J", "j"},
    KeyInfo{KeyCode::K, "K", "k"},
    KeyInfo{KeyCode::L, "L", "l"},
    KeyInfo{KeyCode::M, "M", "m"},
    KeyInfo{KeyCode::N, "N", "n"},
    KeyInfo{KeyCode::O, "O", "o"},
    KeyInfo{KeyCode::P, "P", "p"},
    KeyInfo{KeyCode::Q, "Q", "q"},
    KeyInfo{KeyCode::R, "R", "r"},
    KeyInfo{KeyCode::S, "S", "s"},
    KeyInfo{KeyCode::T, "T", "t"},
    KeyInfo{KeyCode::U, "U", "u"},
    KeyInfo{KeyCode::V, "V", "v"},
    KeyInfo{KeyCode::W, "W", "w"},
    KeyInfo{KeyCode::X, "X", "x"},
    KeyInfo{KeyCode::Y, "Y", "y"},
    KeyInfo{KeyCode::Z, "Z", "z"},
    KeyInfo{KeyCode::Delete, "Delete", "delete"},
    KeyInfo{KeyCode::UpArrow, "UpArrow", "up"},
    KeyInfo{KeyCode::DownArrow, "DownArrow", "down"},
    KeyInfo{KeyCode::RightArrow, "RightArrow", "right"},
    KeyInfo{KeyCode::LeftArrow, "LeftArrow", "left"},
    KeyInfo{KeyCode::Home, "Home", "home"},
    KeyInfo{KeyCode::End, "End", "end"},
    KeyInfo{KeyCode::PageUp, "PageUp", "page up"},
    KeyInfo{KeyCode::PageDown, "PageDown", "page down"},
    KeyInfo{KeyCode::RightShift, "RightShift", "right shift"},
    KeyInfo{KeyCode::LeftShift, "LeftShift", "left shift"},
    KeyInfo{KeyCode::RightControl, "RightControl", "right ctrl"},
    KeyInfo{KeyCode::LeftControl, "LeftControl", "left ctrl"},
    KeyInfo{KeyCode::Menu, "Menu", "menu"},
};

}  // namespace

// The span views the constant table, so it stays valid for the whole run.
std::span<const KeyInfo> AllKeys() { return kKeys; }

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // Without this check an empty name would match the None row, whose script name is empty.
  if (name.empty()) return std::nullopt;
  auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const KeyInfo& k) { return k.keyName == name; });
  if (it == kKeys.end()) return std::nullopt;
  return it->code;
}

// Compares as long long, so a large value is not cut down to a valid key: 4294967304 would become
// 8, Backspace, as a 32-bit int. 27 gives Escape, 277 falls in a gap and gives nullopt, and 0
// gives None rather than nullopt.
std::optional<KeyCode> KeyFromNumber(long long value) {
  auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const KeyInfo& k) { return static_cast<long long>(k.code) == value; });
  if (it == kKeys.end()) return std::nullopt;
  return it->code;
}

}  // namespace qz::engine
