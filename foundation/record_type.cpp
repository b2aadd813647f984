/*
 * Computes record layouts and moves single field values between raw bytes and FieldValue. The
 * constructor fixes offsets and size once; Load and Store then check index and buffer length,
 * choose the C++ type for the field and leave the conversion to LoadAs or StoreAs. Register and
 * Find share one map under one lock.
 */
#include "foundation/record_type.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Tools {
namespace {

// guards Names()
std::mutex& NamesLock() {
  // Built on the first call, so a registration made during another file's static initialisation
  // still finds it ready.
  static std::mutex lock;
  return lock;
}

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<const RecordType>, std::less<>>& Names() {
  static std::map<std::string, std::shared_ptr<const RecordType>, std::less<>> names;
  return names;
}

// Integers widen to int64_t; a UInt64 above the signed range wraps, so its largest value reads as
// -1.
template <class V>
FieldValue LoadAs(const uint8_t* at) {
  const V v = detail::GetLittle<V>(at);
  if constexpr (std::is_floating_point_v<V>) {
    return static_cast<double>(v);
  } else {
    return static_cast<int64_t>(v);
  }
}

// Integer targets keep only the low bits: 300.7 stored as UInt8 is cut to 300 and then to 44.
template <class V>
void StoreAs(const FieldValue& value, uint8_t* at) {
  V v{};
  if (const auto* i = std::get_if<int64_t>(&value)) {
    v = static_cast<V>(*i);
  } else {
    const double d = std::get<double>(value);
    if constexpr (std::is_floating_point_v<V>) {
      v = static_cast<V>(d);
    } else {
      // The limits are -2^63 and 2^63, outside which the cast to int64_t is undefined. The negated
      // test also rejects NaN, for which both comparisons are false.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        throw std::out_of_range("record field value out of range");
      }
      v = static_cast<V>(static_cast<int64_t>(d));
    }
  }
  detail::PutLittle(v, at);
}

}  // namespace

int32_t FieldWidth(FieldType type) {
  switch (type) {
    case FieldType::Int8:
    case FieldType::UInt8: return 1;
    case FieldType::Int16:
    case FieldType::UInt16: return 2;
    case FieldType::Int32:
    case FieldType::UInt32:
    case FieldType::Single: return 4;
    case FieldType::Int64:
    case FieldType::UInt64:
    case FieldType::Double: return 8;
  }
  return 0;
}

RecordType::RecordType(std::string name, const std::vector<std::pair<std::string, FieldType>>& fields)
    : name_(std::move(name)) {
  int32_t offset = 0;
  int32_t widest = 1;
  for (const auto& [fieldName, type] : fields) {
    const int32_t w = FieldWidth(type);
    // Rounds up to a multiple of the width: an Int32 after one Int8 moves from 1 to (1 + 3) / 4 *
    // 4 = 4.
    offset = (offset + w - 1) / w * w;
    fields_.push_back(Field{fieldName, type, offset});
    offset += w;
    widest = std::max(widest, w);
  }
  // Pads the tail: an Int32 followed by an Int8 ends at 5 and takes 8 bytes. With no fields the
  // size is 0.
  size_ = (offset + widest - 1) / widest * widest;
}

// Throws std::out_of_range for a bad index, and also for a buffer shorter than the whole record
// even if this field would fit.
FieldValue RecordType::Load(size_t index, std::span<const uint8_t> record) const {
  const Field& f = fields_.at(index);
  if (record.size() < static_cast<size_t>(size_)) throw std::out_of_range("record shorter than " + name_);
  const uint8_t* at = record.data() + f.offset;
  switch (f.type) {
    case FieldType::Int8: return LoadAs<int8_t>(at);
    case FieldType::UInt8: return LoadAs<uint8_t>(at);
    case FieldType::Int16: return LoadAs<int16_t>(at);
    case FieldType::UInt16: return LoadAs<uint16_t>(at);
    case FieldType::Int32: return LoadAs<int32_t>(at);
    case FieldType::UInt32: return LoadAs<uint32_t>(at);
    case FieldType::Int64: return LoadAs<int64_t>(at);
    case FieldType::UInt64: return LoadAs<uint64_t>(at);
    case FieldType::Single: return LoadAs<float>(at);
    case FieldType::Double: return LoadAs<double>(at);
  }
  return int64_t{0};
}

void RecordType::Store(size_t index, const FieldValue& value, std::span<uint8_t> record) const {
  const Field& f = fields_.at(index);
  if (record.size() < static_cast<size_t>(size_)) throw std::out_of_range("record shorter than " + name_);
  uint8_t* at = record.data() + f.offset;
  switch (f.type) {
    case FieldType::Int8: return StoreAs<int8_t>(value, at);
    case FieldType::UInt8: return StoreAs<uint8_t>(value, at);
    case FieldType::Int16: return StoreAs<int16_t>(value, at);
    case FieldType::UInt16: return StoreAs<uint16_t>(value, at);
    case FieldType::Int32: return StoreAs<int32_t>(value, at);
    case FieldType::UInt32: return StoreAs<uint32_t>(value, at);
    case FieldType::Int64: return StoreAs<int64_t>(value, at);
    case FieldType::UInt64: return StoreAs<uint64_t>(value, at);
    case FieldType::Single: return StoreAs<float>(value, at);
    case FieldType::Double: return StoreAs<double>(value, at);
  }
}

// The type must not be null, as its name is read here. emplace leaves an existing entry alone, so
// the result can differ from the argument.
std::shared_ptr<const RecordType> RecordType::Register(std::shared_ptr<const RecordType> type) {
  std::lock_guard lock(NamesLock());
  auto [it, added] = Names().emplace(type->Name(), type);
  return it->second;
}

// Gives null for an unknown name. The returned pointer shares ownership, so it stays valid after
// the lock is released.
std::shared_ptr<const RecordType> RecordType::Find(std::string_view name) {
  std::lock_guard lock(NamesLock());
  auto it = Names().find(name);
  return it == Names().end() ? nullptr : it->second;
}

}  // namespace Tools
