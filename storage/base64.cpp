#include "storage/base64.h"

#include <array>
#include <stdexcept>

namespace Tools {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  t['='] = kPad;
  return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> b) {
  std::string out;
  out.reserve((b.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < b.size(); i += 3) {
    uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  size_t rest = b.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t(b[i]) << 16 | (rest == 2 ? uint32_t(b[i + 1]) << 8 : 0);
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::TryDecode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int count = 0;  // characters of the current group, padding included
  int pads = 0;   // padding characters seen
  for (char ch : text) {
    int8_t v = kTable[static_cast<uint8_t>(ch)];
    if (v == kSpace) continue;
    if (v == kBad) return std::nullopt;
    if (v == kPad) {
      // padding may only be the 3rd/4th character of a group
      if (count < 2) return std::nullopt;
      ++pads;
      ++count;
    } else {
      if (pads > 0) return std::nullopt;  // data after padding
      group = group << 6 | static_cast<uint32_t>(v);
      ++count;
    }
    if (count == 4) {
      if (pads == 0) {
        out.push_back(static_cast<uint8_t>(group >> 16));
        out.push_back(static_cast<uint8_t>(group >> 8));
        out.push_back(static_cast<uint8_t>(group));
      } else {
        group <<= 6 * pads;
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (pads == 1) out.push_back(static_cast<uint8_t>(group >> 8));
      }
      count = 0;
      group = 0;
      if (pads > 0) pads = 3;  // a finished padded group: nothing may follow
    }
  }
  if (count != 0) return std::nullopt;
  return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  auto out = TryDecode(text);
  if (!out) throw std::invalid_argument("The input is not a valid Base-64 string.");
  return std::move(*out);
}

}  // namespace Tools
