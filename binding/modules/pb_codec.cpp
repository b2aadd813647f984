#include "binding/modules/pb_codec.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/common.h>

namespace qz::lua::modules {

namespace pb = google::protobuf;
using pb::FieldDescriptor;

namespace {

// One step of the path from the top message to the value being converted, kept so that an error
// can name the field exactly; built into text only when an error happens.
struct Step {
  const FieldDescriptor* field;
  enum class Kind { kField, kIndex, kKey } kind;
  lua_Integer index;  // kIndex: 1-based position
  int key;            // kKey: stack index of the map key
};

class Encoder {
 public:
  explicit Encoder(lua_State* L) : L_(L) { path_.reserve(16); }

  void Fill(int index, pb::Message& message, int depth) {
    if (depth > kMaxPbNesting) Fail("tables nested deeper than " + std::to_string(kMaxPbNesting));
    luaL_checkstack(L_, 6, "pb.encode: nesting too deep");
    const pb::Descriptor* type = message.GetDescriptor();
    const pb::Reflection* reflection = message.GetReflection();
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      int value = lua_gettop(L_);
      if (lua_type(L_, value - 1) != LUA_TSTRING) {
        Fail(std::string("non-string key (") + luaL_typename(L_, value - 1) + ") in a table of " + type->full_name());
      }
      std::size_t len = 0;
      const char* name = lua_tolstring(L_, value - 1, &len);
      const FieldDescriptor* field = type->FindFieldByName(std::string(name, len));
      if (field == nullptr) {
        Fail("unknown field '" + std::string(name, len) + "' in " + type->full_name());
      }
      path_.push_back({field, Step::Kind::kField, 0, 0});
      SetField(value, message, reflection, field, depth);
      path_.pop_back();
      lua_pop(L_, 1);
    }
  }

 private:
  void SetField(int value, pb::Message& message, const pb::Reflection* reflection, const FieldDescriptor* field,
                int depth) {
    if (!field->is_repeated()) {
      if (const pb::OneofDescriptor* oneof = field->real_containing_oneof()) {
        const FieldDescriptor* set = reflection->GetOneofFieldDescriptor(message, oneof);
        if (set != nullptr && set != field) {
          Fail("oneof '" + oneof->name() + "' already has field '" + set->name() + "'");
        }
      }
      SetOne(value, message, reflection, field, false, depth);
      return;
    }
    if (lua_type(L_, value) != LUA_TTABLE) Fail(std::string("table expected, got ") + luaL_typename(L_, value));
    if (field->is_map()) {
      const pb::Descriptor* entry_type = field->message_type();
      const FieldDescriptor* key_field = entry_type->map_key();
      const FieldDescriptor* value_field = entry_type->map_value();
      lua_pushnil(L_);
      while (lua_next(L_, value) != 0) {
        int item = lua_gettop(L_);
        path_.push_back({field, Step::Kind::kKey, 0, item - 1});
        pb::Message* entry = reflection->AddMessage(&message, field);
        const pb::Reflection* entry_reflection = entry->GetReflection();
        SetOne(item - 1, *entry, entry_reflection, key_field, false, depth);
        SetOne(item, *entry, entry_reflection, value_field, false, depth);
        path_.pop_back();
        lua_pop(L_, 1);
      }
      return;
    }
    lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L_, value));
    for (lua_Integer i = 1; i <= count; ++i) {
      path_.push_back({field, Step::Kind::kIndex, i, 0});
      lua_rawgeti(L_, value, i);
      if (lua_isnil(L_, -1)) Fail("nil inside the sequence");
      SetOne(lua_gettop(L_), message, reflection, field, true, depth);
      lua_pop(L_, 1);
      path_.pop_back();
    }
  }

  // Sets (or, with `add`, appends) one value of `field`.
  void SetOne(int value, pb::Message& message, const pb::Reflection* reflection, const FieldDescriptor* field,
              bool add, int depth) {
    switch (field->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: {
        auto v = static_cast<int32_t>(IntegerIn(value, INT32_MIN, INT32_MAX, "int32"));
        add ? reflection->AddInt32(&message, field, v) : reflection->SetInt32(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_UINT32: {
        auto v = static_cast<uint32_t>(IntegerIn(value, 0, UINT32_MAX, "uint32"));
        add ? reflection->AddUInt32(&message, field, v) : reflection->SetUInt32(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_INT64: {
        int64_t v = Integer(value, false);
        add ? reflection->AddInt64(&message, field, v) : reflection->SetInt64(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_UINT64: {
        auto v = static_cast<uint64_t>(Integer(value, true));
        add ? reflection->AddUInt64(&message, field, v) : reflection->SetUInt64(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_DOUBLE: {
        double v = Number(value);
        add ? reflection->AddDouble(&message, field, v) : reflection->SetDouble(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_FLOAT: {
        auto v = static_cast<float>(Number(value));
        add ? reflection->AddFloat(&message, field, v) : reflection->SetFloat(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_BOOL: {
        if (lua_type(L_, value) != LUA_TBOOLEAN) Expected("boolean", value);
        bool v = lua_toboolean(L_, value) != 0;
        add ? reflection->AddBool(&message, field, v) : reflection->SetBool(&message, field, v);
        break;
      }
      case FieldDescriptor::CPPTYPE_STRING: {
        if (lua_type(L_, value) != LUA_TSTRING) Expected("string", value);
        std::size_t len = 0;
        const char* s = lua_tolstring(L_, value, &len);
        if (field->type() == FieldDescriptor::TYPE_STRING &&
            field->file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3 &&
            (len > static_cast<std::size_t>(INT32_MAX) ||
             !pb::internal::IsStructurallyValidUTF8(s, static_cast<int>(len)))) {
          Fail("string is not valid UTF-8 (use bytes for raw data)");
        }
        std::string v(s, len);
        add ? reflection->AddString(&message, field, std::move(v)) : reflection->SetString(&message, field, std::move(v));
        break;
      }
      case FieldDescriptor::CPPTYPE_ENUM: {
        int number = 0;
        if (lua_type(L_, value) == LUA_TSTRING) {
          std::size_t len = 0;
          const char* s = lua_tolstring(L_, value, &len);
          const pb::EnumValueDescriptor* named = field->enum_type()->FindValueByName(std::string(s, len));
          if (named == nullptr) {
            Fail("'" + std::string(s, len) + "' is not a value of " + field->enum_type()->full_name());
          }
          number = named->number();
        } else if (lua_type(L_, value) == LUA_TNUMBER) {
          number = static_cast<int>(IntegerIn(value, INT32_MIN, INT32_MAX, "enum"));
        } else {
          Expected("enum name or number", value);
        }
        add ? reflection->AddEnumValue(&message, field, number) : reflection->SetEnumValue(&message, field, number);
        break;
      }
      case FieldDescriptor::CPPTYPE_MESSAGE: {
        if (lua_type(L_, value) != LUA_TTABLE) Expected("table", value);
        pb::Message* sub = add ? reflection->AddMessage(&message, field) : reflection->MutableMessage(&message, field);
        Fill(value, *sub, depth + 1);
        break;
      }
    }
  }

  lua_Integer Integer(int value, bool unsigned64) {
    if (lua_type(L_, value) != LUA_TNUMBER) Expected("integer", value);
    int exact = 0;
    lua_Integer v = lua_tointegerx(L_, value, &exact);
    if (exact) return v;
    if (unsigned64) {
      // Floats in [2^63, 2^64) have no lua_Integer form but are valid uint64 values.
      lua_Number n = lua_tonumber(L_, value);
      if (n >= 9223372036854775808.0 && n < 18446744073709551616.0 && n == static_cast<lua_Number>(static_cast<uint64_t>(n))) {
        return static_cast<lua_Integer>(static_cast<uint64_t>(n));
      }
    }
    Fail("number has no integer representation");
  }

  lua_Integer IntegerIn(int value, lua_Integer low, lua_Integer high, const char* what) {
    lua_Integer v = Integer(value, false);
    if (v < low || v > high) Fail(std::to_string(v) + " is out of range for " + what);
    return v;
  }

  lua_Number Number(int value) {
    if (lua_type(L_, value) != LUA_TNUMBER) Expected("number", value);
    return lua_tonumber(L_, value);
  }

  [[noreturn]] void Expected(const char* what, int value) {
    Fail(std::string(what) + " expected, got " + luaL_typename(L_, value));
  }

  [[noreturn]] void Fail(const std::string& what) {
    std::string where;
    for (const Step& step : path_) {
      switch (step.kind) {
        case Step::Kind::kField:
          if (!where.empty()) where += '.';
          where += step.field->name();
          break;
        case Step::Kind::kIndex:
          where += '[';
          where += std::to_string(step.index);
          where += ']';
          break;
        case Step::Kind::kKey:
          where += '[';
          where += KeyText(step.key);
          where += ']';
          break;
      }
    }
    std::string message = "pb.encode: ";
    if (!where.empty()) {
      message += "field '";
      message += where;
      message += "': ";
    }
    message += what;
    throw PbCodecError(message);
  }

  std::string KeyText(int key) {
    switch (lua_type(L_, key)) {
      case LUA_TSTRING: {
        std::size_t len = 0;
        const char* s = lua_tolstring(L_, key, &len);
        std::string quoted(1, '"');
        quoted.append(s, len);
        quoted += '"';
        return quoted;
      }
      case LUA_TNUMBER:
        if (lua_isinteger(L_, key)) return std::to_string(lua_tointeger(L_, key));
        return std::to_string(lua_tonumber(L_, key));
      case LUA_TBOOLEAN:
        return lua_toboolean(L_, key) ? "true" : "false";
      default:
        return luaL_typename(L_, key);
    }
  }

  lua_State* L_;
  std::vector<Step> path_;
};

void PushName(lua_State* L, const FieldDescriptor* field) {
  lua_pushlstring(L, field->name().data(), field->name().size());
}

void PushEnum(lua_State* L, const FieldDescriptor* field, int number) {
  const pb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number);
  if (value != nullptr) {
    lua_pushlstring(L, value->name().data(), value->name().size());
  } else {
    lua_pushinteger(L, number);
  }
}

void PushString(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

// Pushes the value of a singular field.
void PushSingle(lua_State* L, const pb::Message& message, const pb::Reflection* r, const FieldDescriptor* f) {
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, r->GetInt32(message, f)); break;
    case FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, r->GetUInt32(message, f)); break;
    case FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, r->GetInt64(message, f)); break;
    case FieldDescriptor::CPPTYPE_UINT64: lua_pushinteger(L, static_cast<lua_Integer>(r->GetUInt64(message, f))); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetDouble(message, f)); break;
    case FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetFloat(message, f)); break;
    case FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, r->GetBool(message, f)); break;
    case FieldDescriptor::CPPTYPE_ENUM: PushEnum(L, f, r->GetEnumValue(message, f)); break;
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      PushString(L, r->GetStringReference(message, f, &scratch));
      break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE: PushMessage(L, r->GetMessage(message, f)); break;
  }
}

// Pushes element `i` of a repeated field.
void PushElement(lua_State* L, const pb::Message& message, const pb::Reflection* r, const FieldDescriptor* f, int i) {
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, r->GetRepeatedInt32(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, r->GetRepeatedUInt32(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, r->GetRepeatedInt64(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_UINT64:
      lua_pushinteger(L, static_cast<lua_Integer>(r->GetRepeatedUInt64(message, f, i)));
      break;
    case FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetRepeatedDouble(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetRepeatedFloat(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, r->GetRepeatedBool(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_ENUM: PushEnum(L, f, r->GetRepeatedEnumValue(message, f, i)); break;
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      PushString(L, r->GetRepeatedStringReference(message, f, i, &scratch));
      break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE: PushMessage(L, r->GetRepeatedMessage(message, f, i)); break;
  }
}

}  // namespace

void TableToMessage(lua_State* L, int index, pb::Message& message) {
  Encoder encoder(L);
  encoder.Fill(lua_absindex(L, index), message, 1);
}

void PushMessage(lua_State* L, const pb::Message& message, int into) {
  // Nesting is bounded by the parser's recursion limit; each level needs a few slots.
  luaL_checkstack(L, 8, "pb.decode: nesting too deep");
  const pb::Descriptor* type = message.GetDescriptor();
  const pb::Reflection* r = message.GetReflection();
  if (into != 0) {
    lua_pushvalue(L, into);
  } else {
    lua_createtable(L, 0, type->field_count());
  }
  int table = lua_gettop(L);
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor* f = type->field(i);
    if (f->is_repeated()) {
      int size = r->FieldSize(message, f);
      if (size == 0) continue;
      PushName(L, f);
      if (f->is_map()) {
        const FieldDescriptor* key = f->message_type()->map_key();
        const FieldDescriptor* value = f->message_type()->map_value();
        lua_createtable(L, 0, size);
        for (int j = 0; j < size; ++j) {
          const pb::Message& entry = r->GetRepeatedMessage(message, f, j);
          const pb::Reflection* er = entry.GetReflection();
          PushSingle(L, entry, er, key);
          PushSingle(L, entry, er, value);
          lua_rawset(L, -3);
        }
      } else {
        lua_createtable(L, size, 0);
        for (int j = 0; j < size; ++j) {
          PushElement(L, message, r, f, j);
          lua_rawseti(L, -2, j + 1);
        }
      }
      lua_rawset(L, table);
      continue;
    }
    if (f->has_presence() && !r->HasField(message, f)) continue;
    PushName(L, f);
    PushSingle(L, message, r, f);
    lua_rawset(L, table);
  }
}

void PushDefaults(lua_State* L, const pb::Descriptor* type) {
  lua_createtable(L, 0, type->field_count());
  for (int i = 0; i < type->field_count(); ++i) {
    const FieldDescriptor* f = type->field(i);
    if (f->is_repeated() || f->real_containing_oneof() != nullptr ||
        f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      continue;
    }
    PushName(L, f);
    switch (f->cpp_type()) {
      case FieldDescriptor::CPPTYPE_INT32: lua_pushinteger(L, f->default_value_int32()); break;
      case FieldDescriptor::CPPTYPE_UINT32: lua_pushinteger(L, f->default_value_uint32()); break;
      case FieldDescriptor::CPPTYPE_INT64: lua_pushinteger(L, f->default_value_int64()); break;
      case FieldDescriptor::CPPTYPE_UINT64:
        lua_pushinteger(L, static_cast<lua_Integer>(f->default_value_uint64()));
        break;
      case FieldDescriptor::CPPTYPE_DOUBLE: lua_pushnumber(L, f->default_value_double()); break;
      case FieldDescriptor::CPPTYPE_FLOAT: lua_pushnumber(L, f->default_value_float()); break;
      case FieldDescriptor::CPPTYPE_BOOL: lua_pushboolean(L, f->default_value_bool()); break;
      case FieldDescriptor::CPPTYPE_ENUM: PushString(L, f->default_value_enum()->name()); break;
      case FieldDescriptor::CPPTYPE_STRING: PushString(L, f->default_value_string()); break;
      case FieldDescriptor::CPPTYPE_MESSAGE: break;
    }
    lua_rawset(L, -3);
  }
}

}  // namespace qz::lua::modules
