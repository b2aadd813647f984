#include "binding/modules/pb_module.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/logging.h>

#include "binding/callable.h"
#include "binding/modules/pb_codec.h"
#include "binding/modules/schema_pool.h"

namespace qz::lua::modules {

namespace pb = google::protobuf;

namespace {

constexpr const char* kPoolRefMeta = "qz.pb.SchemaPool";
// Registry slot of the module state of a lua_State (one pool generation at a time per VM).
const char kStateKey = 0;

// A Lua-owned reference to a pool generation: the module state holds the current one, a fields
// iterator holds the one its descriptor belongs to.
struct PoolRef {
  std::shared_ptr<SchemaPool> pool;
};

int PoolRefGc(lua_State* L) {
  // Reset rather than destroyed: a script reaching __gc through the debug library may call it
  // again, and an empty shared_ptr needs no destructor when Lua frees the memory.
  static_cast<PoolRef*>(luaL_checkudata(L, 1, kPoolRefMeta))->pool.reset();
  return 0;
}

// Pushes a new PoolRef. Everything that can raise a Lua error happens before the object exists,
// so it never lacks its finalizer.
void NewPoolRef(lua_State* L, std::shared_ptr<SchemaPool> pool) {
  if (luaL_newmetatable(L, kPoolRefMeta)) {
    lua_pushcfunction(L, PoolRefGc);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");  // getmetatable gives scripts nothing to call
  }
  void* memory = lua_newuserdatauv(L, sizeof(PoolRef), 0);
  new (memory) PoolRef{std::move(pool)};
  lua_rotate(L, -2, 1);
  lua_setmetatable(L, -2);
}

PoolRef& State(lua_State* L) { return *static_cast<PoolRef*>(lua_touserdata(L, lua_upvalueindex(1))); }

// The current generation, held for the whole call: a finalizer run by the collector while the
// call allocates may call pb.clear, and the descriptors in use must stay valid.
std::shared_ptr<SchemaPool> Pool(lua_State* L) {
  std::shared_ptr<SchemaPool> pool = State(L).pool;
  if (!pool) throw std::runtime_error("pb: the module state was finalized");
  return pool;
}

std::string_view CheckView(lua_State* L, int arg) {
  std::size_t len = 0;
  const char* s = luaL_checklstring(L, arg, &len);
  return {s, len};
}

const pb::Descriptor* CheckMessage(const SchemaPool& pool, std::string_view name, const char* op) {
  const pb::Descriptor* type = pool.FindMessage(name);
  if (type == nullptr) throw std::runtime_error(std::string(op) + ": unknown message type '" + std::string(name) + "'");
  return type;
}

int PushLoadResult(lua_State* L, const LoadResult& result) {
  lua_pushboolean(L, result.ok);
  if (result.ok) return 1;
  lua_pushlstring(L, result.message.data(), result.message.size());
  return 2;
}

void PushText(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

void PushFullName(lua_State* L, const std::string& full_name) {
  lua_pushliteral(L, ".");
  PushText(L, full_name);
  lua_concat(L, 2);
}

// A text loaded without a file name is named after its content, so loading the same text again
// is harmless and two different texts never collide.
std::string DefaultFileName(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "text_%016llx.proto", static_cast<unsigned long long>(hash));
  return name;
}

int Load(lua_State* L) {
  std::string_view bytes = CheckView(L, 1);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  return PushLoadResult(L, pool->LoadDescriptorSet(bytes));
}

int LoadText(lua_State* L) {
  std::string_view text = CheckView(L, 1);
  std::string filename = lua_isnoneornil(L, 2) ? DefaultFileName(text) : std::string(CheckView(L, 2));
  std::shared_ptr<SchemaPool> pool = Pool(L);
  return PushLoadResult(L, pool->LoadText(text, filename));
}

int Encode(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  const pb::Descriptor* type = CheckMessage(*pool, name, "pb.encode");
  std::unique_ptr<pb::Message> message(pool->Prototype(type)->New());
  TableToMessage(L, 2, *message);
  std::size_t size = message->ByteSizeLong();
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("pb.encode: message larger than 2 GiB");
  luaL_Buffer buffer;
  char* out = luaL_buffinitsize(L, &buffer, size);
  {
    pb::io::ArrayOutputStream stream(out, static_cast<int>(size));
    pb::io::CodedOutputStream coded(&stream);
    // proto2 strings may hold any bytes, which the library would report on stderr.
    pb::LogSilencer quiet;
    // Map entries in key order: the same table always gives the same bytes.
    coded.SetSerializationDeterministic(true);
    message->SerializeWithCachedSizes(&coded);
    if (coded.HadError()) throw std::runtime_error("pb.encode: serialization failed");
  }
  luaL_pushresultsize(&buffer, size);
  return 1;
}

int Decode(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  std::string_view bytes = CheckView(L, 2);
  int into = 0;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    into = 3;
  }
  std::shared_ptr<SchemaPool> pool = Pool(L);
  const pb::Descriptor* type = CheckMessage(*pool, name, "pb.decode");
  std::unique_ptr<pb::Message> message(pool->Prototype(type)->New());
  bool parsed = false;
  if (bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
    pb::LogSilencer quiet;  // a bad proto3 string would otherwise be logged to stderr
    parsed = message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
  }
  if (!parsed) {
    throw std::runtime_error("pb.decode: malformed or truncated bytes for '" + type->full_name() + "'");
  }
  PushMessage(L, *message, into);
  return 1;
}

int Clear(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    State(L).pool = std::make_shared<SchemaPool>();
  } else {
    std::string_view name = CheckView(L, 1);
    Pool(L)->Drop(name);
  }
  return 0;
}

int Type(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  if (const pb::Descriptor* message = pool->FindMessage(name)) {
    PushFullName(L, message->full_name());
    PushText(L, message->name());
    lua_pushstring(L, message->options().map_entry() ? "map" : "message");
    return 3;
  }
  if (const pb::EnumDescriptor* enumeration = pool->FindEnum(name)) {
    PushFullName(L, enumeration->full_name());
    PushText(L, enumeration->name());
    lua_pushliteral(L, "enum");
    return 3;
  }
  lua_pushnil(L);
  return 1;
}

// Upvalues: 1 the PoolRef keeping the descriptor alive, 2 the descriptor, 3 true for an enum,
// 4 the next position.
int FieldsStep(lua_State* L) {
  if (!static_cast<PoolRef*>(lua_touserdata(L, lua_upvalueindex(1)))->pool) return 0;
  lua_Integer i = lua_tointeger(L, lua_upvalueindex(4));
  const void* type = lua_touserdata(L, lua_upvalueindex(2));
  if (lua_toboolean(L, lua_upvalueindex(3))) {
    const auto* enumeration = static_cast<const pb::EnumDescriptor*>(type);
    if (i >= enumeration->value_count()) return 0;
    const pb::EnumValueDescriptor* value = enumeration->value(static_cast<int>(i));
    lua_pushinteger(L, i + 1);
    lua_replace(L, lua_upvalueindex(4));
    PushText(L, value->name());
    lua_pushinteger(L, value->number());
    return 2;
  }
  const auto* message = static_cast<const pb::Descriptor*>(type);
  if (i >= message->field_count()) return 0;
  const pb::FieldDescriptor* field = message->field(static_cast<int>(i));
  lua_pushinteger(L, i + 1);
  lua_replace(L, lua_upvalueindex(4));
  PushText(L, field->name());
  lua_pushinteger(L, field->number());
  if (field->message_type() != nullptr) {
    PushFullName(L, field->message_type()->full_name());
  } else if (field->enum_type() != nullptr) {
    PushFullName(L, field->enum_type()->full_name());
  } else {
    lua_pushstring(L, field->type_name());
  }
  return 3;
}

int Fields(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  const void* type = pool->FindMessage(name);
  bool is_enum = false;
  if (type == nullptr) {
    type = pool->FindEnum(name);
    is_enum = true;
  }
  if (type == nullptr) throw std::runtime_error("pb.fields: unknown type '" + std::string(name) + "'");
  NewPoolRef(L, pool);
  lua_pushlightuserdata(L, const_cast<void*>(type));
  lua_pushboolean(L, is_enum);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, FieldsStep, 4);
  return 1;
}

int Enum(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  const pb::EnumDescriptor* enumeration = pool->FindEnum(name);
  if (enumeration == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  if (lua_type(L, 2) == LUA_TSTRING) {
    const pb::EnumValueDescriptor* value = enumeration->FindValueByName(std::string(CheckView(L, 2)));
    value ? lua_pushinteger(L, value->number()) : lua_pushnil(L);
    return 1;
  }
  lua_Integer number = luaL_checkinteger(L, 2);
  const pb::EnumValueDescriptor* value =
      number < INT32_MIN || number > INT32_MAX ? nullptr
                                               : enumeration->FindValueByNumber(static_cast<int>(number));
  value ? PushText(L, value->name()) : lua_pushnil(L);
  return 1;
}

int Defaults(lua_State* L) {
  std::string_view name = CheckView(L, 1);
  std::shared_ptr<SchemaPool> pool = Pool(L);
  PushDefaults(L, CheckMessage(*pool, name, "pb.defaults"));
  return 1;
}

// Every entry runs behind Protected: a C++ exception becomes a Lua error once the function's
// locals are gone.
const luaL_Reg kFunctions[] = {
    {"load", Protected<&Load>},         {"loadtext", Protected<&LoadText>}, {"encode", Protected<&Encode>},
    {"decode", Protected<&Decode>},     {"clear", Protected<&Clear>},       {"type", Protected<&Type>},
    {"fields", Protected<&Fields>},     {"enum", Protected<&Enum>},         {"defaults", Protected<&Defaults>},
    {nullptr, nullptr},
};

int OpenPbTable(lua_State* L) {
  luaL_newlibtable(L, kFunctions);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kStateKey) != LUA_TUSERDATA) {
    lua_pop(L, 1);
    NewPoolRef(L, std::make_shared<SchemaPool>());
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kStateKey);
  }
  luaL_setfuncs(L, kFunctions, 1);
  lua_getfield(L, -1, "loadtext");
  lua_setfield(L, -2, "loadproto");  // the same function under its other name
  return 1;
}

}  // namespace

int OpenPb(lua_State* L) { return Protected<&OpenPbTable>(L); }

}  // namespace qz::lua::modules
