#include "foundation/qz_net_tool_kit.h"

#include <optional>
#include <string>
#include <vector>

#include "binding/registry.h"
#include "foundation/foundation_lua.h"

namespace {

using qz::lua::LuaTable;
using Bytes = std::vector<uint8_t>;
using Tools::QZNetToolKit;
using Tools::RecordType;

std::shared_ptr<const RecordType> TypeNamed(const std::string& name) {
  auto type = RecordType::Find(name);
  if (!type) throw std::runtime_error("unknown record type " + name);
  return type;
}

bool IsFloat(Tools::FieldType t) { return t == Tools::FieldType::Single || t == Tools::FieldType::Double; }

// The record's fields by name, and "__type".
LuaTable ToTable(lua_State* L, const RecordType& type, std::span<const uint8_t> bytes) {
  LuaTable t = qz::lua::Vm::From(L).NewTable();
  for (size_t i = 0; i < type.Fields().size(); ++i) {
    const auto v = type.Load(i, bytes);
    if (const auto* n = std::get_if<int64_t>(&v)) {
      t.Set(type.Fields()[i].name, static_cast<lua_Integer>(*n));
    } else {
      t.Set(type.Fields()[i].name, std::get<double>(v));
    }
  }
  t.Set("__type", type.Name());
  return t;
}

// Missing fields are 0.
Bytes FromTable(const LuaTable& t, const RecordType& type) {
  Bytes out(static_cast<size_t>(type.NativeSize()));
  for (size_t i = 0; i < type.Fields().size(); ++i) {
    const auto& f = type.Fields()[i];
    if (IsFloat(f.type)) {
      type.Store(i, t.Get<std::optional<double>>(f.name).value_or(0.0), out);
    } else {
      type.Store(i, static_cast<int64_t>(t.Get<std::optional<lua_Integer>>(f.name).value_or(0)), out);
    }
  }
  return out;
}

Bytes RecordBytes(const LuaTable& structObj, std::optional<std::string> typeName) {
  if (structObj.IsNil()) throw std::runtime_error("StructToBytes: the value is not a record");
  auto name = typeName ? typeName : structObj.Get<std::optional<std::string>>("__type");
  if (!name) throw std::runtime_error("StructToBytes: the value is not a record (no __type)");
  return FromTable(structObj, *TypeNamed(*name));
}

std::span<const int8_t> Signed(const Bytes& b) { return {reinterpret_cast<const int8_t*>(b.data()), b.size()}; }
Bytes Unsigned(const std::vector<int8_t>& s) { return QZNetToolKit::SbyteToByte(s); }

}  // namespace

std::vector<uint8_t> ScriptRecordToBytes(const qz::lua::LuaTable& record) { return RecordBytes(record, std::nullopt); }

void RegisterQZNetToolKitLua(qz::lua::Registry& r) {
  using K = QZNetToolKit;
  r.Namespace("Tools")
      .Class<Tools::TextCodec>("TextCodec")
      .Property("Name", [](const Tools::TextCodec& c) { return c.Name(); })
      .Method("GetBytes", [](const Tools::TextCodec& c, const std::string& s) { return c.Encode(s); })
      .Method("GetString", [](const Tools::TextCodec& c, const Bytes& b) { return c.Decode(b); });

  r.Namespace("Tools")
      .Class<K>("QZNetToolKit")
      .Constructor<>()
      .StaticProperty("Instance", &K::Instance)
      .Property("Gb2312", [](const K& k) { return std::make_shared<Tools::TextCodec>(k.Gb2312()); })
      .Method("DestroySelf", &K::DestroySelf)
      .Method("ObjectSize", [](const K& k, const std::string& objecttype) { return k.ObjectSize(*TypeNamed(objecttype)); })
      .Method("StructToBytes",
              [](const K&, const LuaTable& structObj, std::optional<std::string> typeName) {
                return RecordBytes(structObj, std::move(typeName));
              })
      .Method("BytesToStruct",
              qz::lua::overloads(
                  [](const K& k, lua_State* L, const Bytes& bytes, const std::string& strcutType) -> std::optional<LuaTable> {
                    auto type = TypeNamed(strcutType);
                    auto slice = k.RecordAt(bytes, *type);
                    if (!slice) return std::nullopt;
                    return ToTable(L, *type, *slice);
                  },
                  [](const K& k, lua_State* L, const Bytes& bytes, int start,
                     const std::string& strcutType) -> std::optional<LuaTable> {
                    auto type = TypeNamed(strcutType);
                    auto slice = k.RecordAt(bytes, start, *type);
                    if (!slice) return std::nullopt;
                    return ToTable(L, *type, *slice);
                  }))
      .Method("BytesToStructArray",
              [](const K& k, lua_State* L, const Bytes& bytes, const std::string& structType)
                  -> std::optional<std::vector<LuaTable>> {
                auto type = TypeNamed(structType);
                if (!k.CheckArrayLength(bytes.size(), *type)) return std::nullopt;
                std::vector<LuaTable> out;
                const auto size = static_cast<size_t>(type->NativeSize());
                for (size_t off = 0; off + size <= bytes.size(); off += size) {
                  out.push_back(ToTable(L, *type, std::span<const uint8_t>(bytes).subspan(off, size)));
                }
                return out;
              })
      .Method("AssertSize", [](const K& k, int DataLength, const std::string& strcutType) {
        return k.AssertSize(DataLength, *TypeNamed(strcutType));
      })
      .Method("BytesToIntArray", [](const K& k, const Bytes& data) { return k.BytesToIntArray(data); })
      .Method("BytesToInt", [](const K& k, Bytes data) { return k.BytesToInt(data); })
      .Method("SbyteToByte", [](const K&, const Bytes& sd) { return sd; })
      .Method("byteToSbyte", [](const K&, const Bytes& mb) { return mb; })
      .Method("SbyteTrim", [](const K&, const Bytes& data) { return Unsigned(K::SbyteTrim(Signed(data))); })
      .Method("SbyteArrayToString",
              qz::lua::overloads([](const K& k, const Bytes& data) { return k.SbyteArrayToString(Signed(data)); },
                                 [](const K& k, const Bytes& data, int encode) {
                                   return k.SbyteArrayToString(Signed(data), encode);
                                 }))
      .Method("ByteArrayToString", [](const K& k, const Bytes& data) { return k.ByteArrayToString(data); })
      .Method("StringToSbyteArray", [](const K& k, const std::string& str) { return Unsigned(k.StringToSbyteArray(str)); })
      .Method("IsInteger", [](const K&, std::optional<std::string> strIn) { return strIn && K::IsInteger(*strIn); })
      .Method("SliptString", [](const K&, const std::string& msg) { return K::SliptString(msg); })
      .Method("CreateFile", [](const K&, const std::string& path, const std::string& name, const Bytes& info, int length) {
        K::CreateFile(path, name, info, length);
      });
}
