// Tools::QZNetToolKit: the process-wide converter between fixed-layout records and bytes (native
// layout, little-endian; see record_type.h) and between text and GB2312 bytes, with a few small
// helpers. GB2312 text from signed bytes ends at the first zero byte; text from unsigned bytes uses
// every byte; encoding adds no terminator. Unencodable characters and undecodable bytes become "?".
//
// Threads: no lock and no shared mutable state; any thread may use the converter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "foundation/qz_logger.h"
#include "foundation/record_type.h"
#include "foundation/text_codec.h"

namespace Tools {

class QZNetToolKit {
 public:
  QZNetToolKit();

  // The process-wide instance, made on first use and kept for the life of the process.
  static std::shared_ptr<QZNetToolKit> Instance();

  // The GB2312 (code page 936) codec.
  const TextCodec& Gb2312() const { return *cp936_; }
  // Nothing to release: the instance and its codec stay usable.
  void DestroySelf() {}

  // ---- records and bytes (typed: R described by RecordLayout<R>) ----

  template <class R>
  int32_t ObjectSize() const {
    return RecordTypeOf<R>().NativeSize();
  }
  int32_t ObjectSize(const RecordType& objecttype) const { return objecttype.NativeSize(); }

  // Exactly the record's native size, in its native layout.
  template <class R>
  std::vector<uint8_t> StructToBytes(const R& structObj) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(ObjectSize<R>()));
    StoreRecord(structObj, std::span<uint8_t>(bytes));
    return bytes;
  }

  // A record read from the first native-size bytes; nothing when there are fewer.
  template <class R>
  std::optional<R> BytesToStruct(std::span<const uint8_t> bytes) const {
    auto slice = RecordAt(bytes, RecordTypeOf<R>());
    if (!slice) return std::nullopt;
    return LoadRecord<R>(*slice);
  }

  // The same from index `start`; a failure writes two engine error lines.
  template <class R>
  std::optional<R> BytesToStruct(std::span<const uint8_t> bytes, int32_t start) const {
    auto slice = RecordAt(bytes, start, RecordTypeOf<R>());
    if (!slice) return std::nullopt;
    return LoadRecord<R>(*slice);
  }

  // One record per consecutive native-size slice; nothing (and an engine error line) when the
  // length is not a multiple of the native size.
  template <class R>
  std::optional<std::vector<R>> BytesToStructArray(std::span<const uint8_t> bytes) const {
    const RecordType& type = RecordTypeOf<R>();
    if (!CheckArrayLength(bytes.size(), type)) return std::nullopt;
    std::vector<R> out;
    const size_t size = static_cast<size_t>(type.NativeSize());
    for (size_t off = 0; size > 0 && off + size <= bytes.size(); off += size) {
      out.push_back(LoadRecord<R>(bytes.subspan(off, size)));
    }
    return out;
  }

  template <class R>
  bool AssertSize(int32_t DataLength) const {
    return AssertSize(DataLength, RecordTypeOf<R>());
  }
  bool AssertSize(int32_t DataLength, const RecordType& strcutType) const;

  // Each consecutive 4 bytes as a little-endian int32. Throws std::runtime_error when the length
  // is not a multiple of 4 (after the engine error line).
  std::vector<int32_t> BytesToIntArray(std::span<const uint8_t> data) const;

  // Exactly 4 bytes read as a big-endian int32; -1 for any other length. Reverses the caller's
  // bytes in place (they are left in reversed order).
  int32_t BytesToInt(std::span<uint8_t> data) const;

  // ---- the same record steps by record type, for callers that know the type only at run time ----

  // The native-size slice of `bytes` from index 0 (failure to the library logger only) or from
  // `start` (failure to the engine error log), or nothing.
  std::optional<std::span<const uint8_t>> RecordAt(std::span<const uint8_t> bytes, const RecordType& strcutType) const;
  std::optional<std::span<const uint8_t>> RecordAt(std::span<const uint8_t> bytes, int32_t start,
                                                   const RecordType& strcutType) const;
  // True when `length` is a multiple of the native size; else writes the engine error line.
  bool CheckArrayLength(size_t length, const RecordType& structType) const;

  // ---- GB2312 text and signed bytes ----

  static std::vector<uint8_t> SbyteToByte(std::span<const int8_t> sd);
  static std::vector<int8_t> byteToSbyte(std::span<const uint8_t> mb);
  // The elements before the first 0 (all of them when there is none).
  static std::vector<int8_t> SbyteTrim(std::span<const int8_t> data);
  std::string SbyteArrayToString(std::span<const int8_t> data) const;
  // Decoding with the codec of code page `encode`; throws std::runtime_error when there is none.
  std::string SbyteArrayToString(std::span<const int8_t> data, int encode) const;
  // Every byte decoded; a zero byte is a U+0000 character.
  std::string ByteArrayToString(std::span<const uint8_t> data) const;
  std::vector<int8_t> StringToSbyteArray(std::string_view str) const;

  // ---- other helpers ----

  // True for a non-empty text of which every character is numeric in the Unicode sense (decimal
  // digits of any script, letter numbers, other numbers).
  static bool IsInteger(std::string_view strIn);
  // The pieces between "@"s, each followed by a line feed.
  static std::string SliptString(std::string_view msg);
  // Creates path + "//" + name holding the first `length` bytes of `info`, unless that file exists
  // already (it is never replaced). Throws std::out_of_range for a length outside info, and
  // std::runtime_error for file-system failures.
  static void CreateFile(const std::string& path, const std::string& name, std::span<const uint8_t> info,
                         int32_t length);

  // ---- generic text dumps and copies ----

  // "[" then each element's text followed by "," for indexes Start..end-1, then "]".
  template <class M>
  static std::string Print(std::span<const M> data, int Start, int end) {
    if (Start < 0 || end > static_cast<int>(data.size())) throw std::out_of_range("Print: index out of range");
    std::string out = "[";
    for (int i = Start; i < end; ++i) {
      out += ElementText(data[static_cast<size_t>(i)]);
      out += ",";
    }
    return out + "]";
  }
  template <class M>
  static std::string Print(const std::vector<M>& data) {
    return Print(std::span<const M>(data), 0, static_cast<int>(data.size()));
  }
  // Rows: "{" then "[e,e,]," per row, then "},"; a missing element is an error.
  template <class M>
  static std::string Print(const std::vector<std::vector<M>>& data) {
    std::string out = "{";
    for (const auto& row : data) {
      out += "[";
      for (const auto& e : row) {
        if (IsMissing(e)) throw std::invalid_argument("Print: missing element");
        out += ElementText(e);
        out += ",";
      }
      out += "],";
    }
    return out + "},";
  }
  // "{" then "[key, value]" per entry in enumeration order, then "},".
  template <class K, class V, class C, class A>
  static std::string Print(const std::map<K, V, C, A>& dic) {
    return PrintEntries(dic);
  }
  template <class K, class V, class H, class E, class A>
  static std::string Print(const std::unordered_map<K, V, H, E, A>& dic) {
    return PrintEntries(dic);
  }

  // Every element back to its default.
  template <class M>
  static void memset(std::span<M> buff) {
    std::fill(buff.begin(), buff.end(), M{});
  }
  template <class M>
  static void memset(std::vector<std::vector<M>>& buff) {
    for (auto& row : buff) std::fill(row.begin(), row.end(), M{});
  }
  // All of sourceBuff to the front of targetBuff when it fits; otherwise nothing.
  template <class M>
  static void memcpy(std::span<M> targetBuff, std::span<const M> sourceBuff) {
    if (targetBuff.size() < sourceBuff.size()) return;
    std::copy(sourceBuff.begin(), sourceBuff.end(), targetBuff.begin());
  }
  // All elements in row order when both hold as many; otherwise an engine error line.
  template <class M>
  static void memcpy(std::vector<std::vector<M>>& targetBuff, const std::vector<std::vector<M>>& sourceBuff) {
    size_t t = 0, s = 0;
    for (const auto& row : targetBuff) t += row.size();
    for (const auto& row : sourceBuff) s += row.size();
    if (t != s) {
      qz::engine::Log::Error("targetBuff.Length:" + std::to_string(t) + " == sourceBuff.Length:" + std::to_string(s));
      return;
    }
    size_t tr = 0, tc = 0;
    for (const auto& row : sourceBuff) {
      for (const auto& e : row) {
        while (tc == targetBuff[tr].size()) {
          ++tr;
          tc = 0;
        }
        targetBuff[tr][tc++] = e;
      }
    }
  }

 private:
  template <class E>
  static bool IsMissing(const E& e) {
    if constexpr (std::is_pointer_v<E>) {
      return e == nullptr;
    } else if constexpr (requires { e.has_value(); }) {
      return !e.has_value();
    } else if constexpr (requires { e.get(); static_cast<bool>(e); }) {
      return !static_cast<bool>(e);
    } else {
      return false;
    }
  }

  template <class E>
  static std::string ElementText(const E& e) {
    if (IsMissing(e)) return "null";
    if constexpr (std::is_same_v<E, bool>) {
      return e ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const E&, std::string_view>) {
      return std::string(std::string_view(e));
    } else if constexpr (std::is_pointer_v<E> || requires { e.get(); static_cast<bool>(e); }) {
      return ElementText(*e);
    } else if constexpr (requires { e.has_value(); }) {
      return ElementText(*e);
    } else {
      std::ostringstream s;
      s << e;
      return s.str();
    }
  }

  template <class Map>
  static std::string PrintEntries(const Map& dic) {
    std::string out = "{";
    for (const auto& [k, v] : dic) out += "[" + ElementText(k) + ", " + ElementText(v) + "]";
    return out + "},";
  }

  const TextCodec* cp936_;
};

}  // namespace Tools
