// Tools::RecordType: the description of one fixed-layout record type, given once as a list of
// fields (name and width) in declaration order. Offsets follow the platform's natural layout: each
// field aligned to its own width, the whole record padded to its widest field (so a record of
// 32-bit fields has no gaps). Values are stored little-endian, whatever the C++ struct's own padding.
//
// A C++ struct becomes a record type by specialising Tools::RecordLayout<R>:
//
//   template <> struct Tools::RecordLayout<NetMessageHead> {
//     static constexpr const char* name = "NetMessageHead";
//     static constexpr auto fields = std::make_tuple(
//         Tools::RecordMember{"uMessageSize", &NetMessageHead::uMessageSize}, ...);
//   };
//
// Record types are also known by name (RecordType::Find) so that scripts can name them; the typed
// ones register themselves on first use of RecordTypeOf<R>(), and code may register them up front.
//
// Threads: any. The name table has its own lock.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Tools {

enum class FieldType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Single, Double };

int32_t FieldWidth(FieldType type);

// A field's value as scripts see it: integers (unsigned 64-bit ones bit-preserved) or numbers.
using FieldValue = std::variant<int64_t, double>;

class RecordType {
 public:
  struct Field {
    std::string name;
    FieldType type;
    int32_t offset;
  };

  RecordType(std::string name, const std::vector<std::pair<std::string, FieldType>>& fields);

  const std::string& Name() const { return name_; }
  int32_t NativeSize() const { return size_; }
  const std::vector<Field>& Fields() const { return fields_; }

  // Field `index` of the record whose native bytes are `record` (at least NativeSize long).
  FieldValue Load(size_t index, std::span<const uint8_t> record) const;
  void Store(size_t index, const FieldValue& value, std::span<uint8_t> record) const;

  // The name table. Register keeps the first type of a name and returns the registered one.
  static std::shared_ptr<const RecordType> Register(std::shared_ptr<const RecordType> type);
  static std::shared_ptr<const RecordType> Find(std::string_view name);

 private:
  std::string name_;
  std::vector<Field> fields_;
  int32_t size_ = 0;
};

template <class R, class M>
struct RecordMember {
  const char* name;
  M R::*member;
};
template <class R, class M>
RecordMember(const char*, M R::*) -> RecordMember<R, M>;

template <class R>
struct RecordLayout;  // specialised per record type

// The four-byte signed integer as a record type ("System.Int32").
template <>
struct RecordLayout<int32_t> {
  static constexpr const char* name = "System.Int32";
};

namespace detail {

template <class M>
constexpr FieldType FieldTypeOf() {
  using V = typename std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>, std::type_identity<M>>::type;
  static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>, "record fields are numbers");
  if constexpr (std::is_floating_point_v<V>) {
    static_assert(sizeof(V) == 4 || sizeof(V) == 8);
    return sizeof(V) == 4 ? FieldType::Single : FieldType::Double;
  } else {
    constexpr bool s = std::is_signed_v<V>;
    switch (sizeof(V)) {
      case 1: return s ? FieldType::Int8 : FieldType::UInt8;
      case 2: return s ? FieldType::Int16 : FieldType::UInt16;
      case 4: return s ? FieldType::Int32 : FieldType::UInt32;
      default: return s ? FieldType::Int64 : FieldType::UInt64;
    }
  }
}

template <class V>
void PutLittle(const V& v, uint8_t* at) {
  std::memcpy(at, &v, sizeof(V));
  if constexpr (std::endian::native == std::endian::big) std::reverse(at, at + sizeof(V));
}

template <class V>
V GetLittle(const uint8_t* at) {
  uint8_t raw[sizeof(V)];
  std::memcpy(raw, at, sizeof(V));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(V));
  V v;
  std::memcpy(&v, raw, sizeof(V));
  return v;
}

template <class R>
std::shared_ptr<const RecordType> MakeRecordType() {
  std::vector<std::pair<std::string, FieldType>> fields;
  if constexpr (std::is_arithmetic_v<R>) {
    fields.emplace_back("m_value", FieldTypeOf<R>());
  } else {
    std::apply([&](const auto&... m) { (fields.emplace_back(m.name, FieldTypeOf<std::remove_cvref_t<decltype(std::declval<R&>().*(m.member))>>()), ...); },
               RecordLayout<R>::fields);
  }
  auto type = std::make_shared<const RecordType>(RecordLayout<R>::name, fields);
  RecordType::Register(type);
  return type;
}

}  // namespace detail

// The record type of R, described by RecordLayout<R> (registered by name on first use).
template <class R>
const RecordType& RecordTypeOf() {
  static const std::shared_ptr<const RecordType> type = detail::MakeRecordType<R>();
  return *type;
}

// Writes `value` in its native layout to `out` (NativeSize bytes).
template <class R>
void StoreRecord(const R& value, std::span<uint8_t> out) {
  const RecordType& type = RecordTypeOf<R>();
  if constexpr (std::is_arithmetic_v<R>) {
    detail::PutLittle(value, out.data());
  } else {
    size_t i = 0;
    std::apply([&](const auto&... m) { (detail::PutLittle(value.*(m.member), out.data() + type.Fields()[i++].offset), ...); },
               RecordLayout<R>::fields);
  }
}

// Reads a record from the native layout in `in` (NativeSize bytes).
template <class R>
R LoadRecord(std::span<const uint8_t> in) {
  const RecordType& type = RecordTypeOf<R>();
  R value{};
  if constexpr (std::is_arithmetic_v<R>) {
    value = detail::GetLittle<R>(in.data());
  } else {
    size_t i = 0;
    std::apply(
        [&](const auto&... m) {
          ((value.*(m.member) = detail::GetLittle<std::remove_cvref_t<decltype(value.*(m.member))>>(
                in.data() + type.Fields()[i++].offset)),
           ...);
        },
        RecordLayout<R>::fields);
  }
  return value;
}

}  // namespace Tools
