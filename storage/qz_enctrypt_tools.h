// QZEnctryptTools: Base64, MD5 digests as hexadecimal text, DES and Triple DES in CBC mode with
// PKCS#7 padding, for talking to the game's servers.
//
// These primitives are kept because stored data and servers use them; MD5, DES and Triple DES are
// for compatibility, not for security.
//
// Contract (all static, any thread):
// - Keys and IVs given as text are taken as 7-bit ASCII (a non-ASCII character becomes "?").
// - DES needs an 8-byte key that is not a weak or semi-weak DES key and an 8-byte IV; Triple DES a
//   16- or 24-byte key whose parts differ (otherwise it would be single DES). An unusable key or IV
//   throws std::invalid_argument, in both directions.
// - A wrong key or bad padding in DESDecrypt throws std::runtime_error; invalid Base64 gives
//   nothing. DES3Decrypt writes any decoding or decryption failure to the engine's error log and
//   gives "" (text form) or nothing (byte form).
// - The Triple DES IV is a setting (Configure); its default is the built-in value, which stored
//   data and servers depend on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/stream.h"
#include "storage/text_encoding.h"

namespace Tools {

class QZEnctryptTools {
 public:
  struct Settings {
    std::array<uint8_t, 8> des3Iv = {0x51, 0x5A, 0x2E, 0x49, 0x76, 0x38, 0x6B, 0x21};
  };
  static void Configure(const Settings& settings);
  static Settings CurrentSettings();

  QZEnctryptTools() = default;

  // Base64 of the input's UTF-16 little-endian bytes.
  static std::string Base64Encrypt(std::string_view input);
  static std::string Base64Encrypt(std::string_view input, const TextEncoding& encode);
  // The decoded bytes read as UTF-8; throws std::invalid_argument for invalid Base64.
  static std::string Base64Decrypt(std::string_view input);
  static std::string Base64Decrypt(std::string_view input, const TextEncoding& encode);

  // 32 lowercase hex digits of the MD5 of the input's GB2312 bytes.
  static std::string MD5Encrypt(std::string_view input);
  static std::string MD5Encrypt(std::string_view input, const TextEncoding& encode);
  // MD5 of the stream's bytes from its current position to its end; the stream stays open.
  static std::string MD5Encrypt(qz::engine::Stream& stream);
  // Digest bytes 4..11 as 16 uppercase hex digits.
  static std::string MD5Encrypt16(std::string_view input, const TextEncoding& encode);

  // DES-CBC of the UTF-8 bytes of `data`, as Base64.
  static std::string DESEncrypt(std::string_view data, std::string_view key, std::string_view iv);
  // The plaintext as text (a leading byte-order mark chooses the encoding and is dropped; else
  // UTF-8); nothing when `data` is not valid Base64.
  static std::optional<std::string> DESDecrypt(std::string_view data, std::string_view key, std::string_view iv);

  // Triple-DES-CBC of the ASCII bytes of `data` with the configured IV, as Base64.
  static std::string DES3Encrypt(std::string_view data, std::string_view key);
  static std::vector<uint8_t> DES3Encrypt(std::span<const uint8_t> data, std::string_view key);
  // The plaintext read as ASCII; "" on failure (logged).
  static std::string DES3Decrypt(std::string_view data, std::string_view key);
  // The plaintext bytes; nothing on failure (logged).
  static std::optional<std::vector<uint8_t>> DES3Decrypt(std::span<const uint8_t> buffer, std::string_view key);
};

}  // namespace Tools
