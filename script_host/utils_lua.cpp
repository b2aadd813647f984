// LuaUsage.Utils for scripts. Lua strings are immutable, so the operations that change the
// caller's array in place (PackXor, EncryptData, DecryptData) return the changed bytes.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <lua.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/file_write_stream.h"
#include "engine/math/value_types_lua.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "script_host/script_utils_lua.h"
#include "script_host/utils.h"

namespace LuaUsage {

namespace {

using Text = const std::string&;
using OptText = std::optional<std::string>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using qz::engine::FileWriteStream;

// Stores each element of the array at `arrayIdx` in `tab` under the element's `name`, in array
// order (a later one replaces an earlier one of the same name). A nil element, or one without a
// name, is an error.
void StoreByName(lua_State* L, int arrayIdx, const qz::lua::LuaTable& tab, const char* op) {
  // Callers pass -1, and the loop pushes values of its own, so the relative index is made absolute
  // before the first push; left at -1 it would name the last pushed value instead of the array.
  arrayIdx = lua_absindex(L, arrayIdx);
  // The raw length ignores any __len metamethod. For an array with holes Lua may report any
  // border: {a, nil, c} can give 3, and then element 2 throws below, or 1, and then only a is
  // stored.
  const auto n = static_cast<lua_Integer>(lua_rawlen(L, arrayIdx));
  for (lua_Integer i = 1; i <= n; ++i) {
    // Scoped to one pass, because every pass leaves an element and its name on the stack; without
    // a reset per element a long array would outgrow the slots Lua guarantees.
    qz::lua::detail::StackGuard guard(L);
    lua_rawgeti(L, arrayIdx, i);
    // Tested before the field read, since indexing nil is a Lua error that would not say which
    // element was at fault. The number in the message counts from 1, as scripts do. Elements
    // stored by earlier passes stay in `tab` when a later one throws.
    if (lua_isnil(L, -1)) throw std::invalid_argument(std::string(op) + ": element " + std::to_string(i) + " is nil");
    qz::lua::detail::ProtectedGetField(L, -1, "name");
    // The exact type is compared because lua_isstring also accepts numbers; an element whose name
    // is the number 7 is rejected, not stored under "7".
    if (lua_type(L, -1) != LUA_TSTRING)
      throw std::invalid_argument(std::string(op) + ": element " + std::to_string(i) + " has no name");
    // Copied while the string is still on the stack, as Lua guarantees the pointer only that long.
    std::string name = lua_tostring(L, -1);
    // The name now lies on top at -1, so the element itself is at -2.
    tab.Set(name, qz::lua::LuaRef::FromStack(L, -2));
  }
}

// The bundle's own LoadAllAssets(type), so every asset reaches the table as the type scripts get
// from the bundle.
bool LoadAssetBundle(lua_State* L, const std::optional<std::shared_ptr<qz::engine::AssetBundle>>& ab,
                     const qz::lua::LuaTable& tab, const std::string& type) {
  // A nil argument, an empty pointer and an unloaded bundle all give false and leave `tab`
  // untouched. Failures after this point leave as exceptions, so false means only that there was
  // no usable bundle.
  if (!ab || !*ab || (*ab)->unloaded()) return false;
  qz::lua::detail::StackGuard guard(L);
  // The message handler has to lie below the function and its arguments, hence it is pushed first
  // and its index kept for the call.
  const int msgh = qz::lua::detail::PushTraceback(L);
  qz::lua::Push(L, *ab);
  // Kept as an absolute index, because the method pushed next moves the bundle away from the top.
  const int self = lua_gettop(L);
  qz::lua::detail::ProtectedGetField(L, self, "LoadAllAssets");
  // Passing the bundle again as first argument makes this the script call ab:LoadAllAssets(type).
  lua_pushvalue(L, self);
  lua_pushlstring(L, type.data(), type.size());
  // Two arguments, the bundle and the type, and one result, which replaces them on top of the
  // stack, where StoreByName reads it as -1.
  qz::lua::detail::ProtectedCall(L, 2, 1, msgh);
  StoreByName(L, -1, tab, "LoadAssetBundle");
  // Also true when the result array is empty: nothing is stored then, so scripts can't take true
  // as proof that an asset was found.
  return true;
}

}  // namespace

// Parameter types decide what scripts may pass: std::optional marks the arguments where nil has a
// meaning of its own, and byte arrays taken by value are private copies that the in-place
// operations can change and return.
void RegisterUtilsLua(qz::lua::Registry& r) {
  using U = Utils;
  r.Namespace("LuaUsage")
      .Class<Utils>("Utils")
      .StaticProperty("Identifier", [] { return Utils::Identifier(); },
                      [](OptText value) { Utils::Identifier() = value.value_or(std::string()); })
      // Files and folders.
      .StaticMethod("DirectoryExist", [](Text path) { return U::DirectoryExist(path); })
      .StaticMethod("CreatDirectory", [](Text path) { U::CreatDirectory(path); })
      .StaticMethod("FileExist", [](Text path) { return U::FileExist(path); })
      .StaticMethod("RemoveFile", [](Text f) { return U::RemoveFile(f); })
      .StaticMethod("CreateFileDirectory", [](Text f) { U::CreateFileDirectory(f); })
      .StaticMethod("ReadAllText", [](Text path) { return U::ReadAllText(path); })
      .StaticMethod("ReadAllBytes", [](Text path) { return U::ReadAllBytes(path); })
      .StaticMethod("ReadProtoFile", [](Text file) { return U::ReadProtoFile(file); })
      .StaticMethod("WriteFileBytes", [](Text path, ByteView data) { U::WriteFileBytes(path, data); })
      .StaticMethod("WriteBytesToFile", [](Text path, ByteView data) { return U::WriteBytesToFile(path, data); })
      .StaticMethod("WriteStringToFile", [](Text path, Text content) { return U::WriteStringToFile(path, content); })
      .StaticMethod("OpenWriteBytes", [](Text path) { return U::OpenWriteBytes(path); })
      .StaticMethod("WriteToFile",
                    [](FileWriteStream* stream, ByteView data, int len) { U::WriteToFile(stream, data, len); })
      .StaticMethod("FileFlush", [](FileWriteStream* stream) { U::FileFlush(stream); })
      .StaticMethod("CloseFile", [](FileWriteStream* stream) { U::CloseFile(stream); })
      .StaticMethod("DisposeFile", [](FileWriteStream* stream) { U::DisposeFile(stream); })
      // Decompression and archives.
      .StaticMethod("DecompressFile", [](OptText infile, OptText saveFile) { return U::DecompressFile(infile, saveFile); })
      .StaticMethod("DecompressMemory",
                    [](std::optional<Bytes> comBytes, OptText saveFile) {
                      // An absent array is kept apart from an empty one, which goes on as a
                      // present view of zero bytes.
                      if (!comBytes) return U::DecompressMemory(std::nullopt, saveFile);
                      return U::DecompressMemory(ByteView(*comBytes), saveFile);
                    })
      .StaticMethod("DecompressFileLZMA", [](Text inFile, Text outFile) { return U::DecompressFileLZMA(inFile, outFile); })
      .StaticMethod("UnCompressAsync",
                    [](OptText file, OptText save, std::optional<std::function<void(bool)>> call) {
                      // Both paths and the callback are moved on, since the worker outlasts this
                      // call and can't refer to its parameters. A nil callback becomes an empty
                      // function.
                      return U::UnCompressAsync(std::move(file), std::move(save),
                                                call ? std::move(*call) : std::function<void(bool)>());
                    })
      .StaticMethod("ExtractZip",
                    [](OptText file, OptText dir, std::optional<std::function<void(std::string)>> call) {
                      std::function<void(const std::string&)> done;
                      // Wrapped only when there is something to call. An unconditional wrapper
                      // would look callable to ExtractZip and throw std::bad_function_call when
                      // run.
                      if (call && *call) done = [fn = std::move(*call)](const std::string& f) { fn(f); };
                      return U::ExtractZip(file, dir, done);
                    })
      // Scrambled data.
      .StaticMethod("PackXor",
                    [](Bytes _data, int _len, Text _pstr) {
                      // Works on the lambda's own copy, so a script sees the change only in the
                      // returned value, and an exception leaves the script's bytes as they were.
                      U::PackXor(_data, _len, _pstr);
                      return _data;
                    })
      .StaticMethod("EncryptAssetBundleAllBytes", [](Text path, Text key) { return U::EncryptAssetBundleAllBytes(path, key); })
      .StaticMethod("EncryptAssetBundle", [](Text path, Text key) { return U::EncryptAssetBundle(path, key); })
      .StaticMethod("LoadEncryptAssetBundleAsync",
                    [](Text path, Text key) { return U::LoadEncryptAssetBundleAsync(path, key); })
      .StaticMethod("EncryptData",
                    [](std::optional<Bytes> bs, int idx, int count, ByteView key) {
                      U::EncryptData(bs ? &*bs : nullptr, idx, count, key);
                      // A nil array reaches EncryptData as a null pointer and comes back as nil.
                      return bs;
                    })
      .StaticMethod("DecryptData",
                    [](std::optional<Bytes> bs, Text key) {
                      std::string text = U::DecryptData(bs ? &*bs : nullptr, key);
                      // The text comes first, then the bytes as DecryptData left them, or nil if
                      // none were passed.
                      return std::make_tuple(std::move(text), std::move(bs));
                    })
      .StaticMethod("ReadEncryptProtoFile", [](Text file) { return U::ReadEncryptProtoFile(file); })
      // Text and bytes.
      .StaticMethod("GetUTF8Bytes", [](Text str) { return U::GetUTF8Bytes(str); })
      .StaticMethod("byteToSbyte", [](ByteView mb) { return U::byteToSbyte(mb); })
      .StaticMethod("StringToNetworkBytes", [](Text str) { return U::StringToNetworkBytes(str); })
      .StaticMethod("BytesToNetworkString", [](ByteView bytes) { return U::BytesToNetworkString(bytes); })
      .StaticMethod("utf82unicode", [](Text u8) { return U::utf82unicode(u8); })
      .StaticMethod("unicode2utf8", [](Text u16) { return U::unicode2utf8(u16); })
      .StaticMethod("GB2312ToUtf8", [](Text str) { return U::GB2312ToUtf8(str); })
      .StaticMethod("Utf8ToGB2312", [](Text text) { return U::Utf8ToGB2312(text); })
      .StaticMethod("GetRuntimePlatform", [] { return U::GetRuntimePlatform(); })
      // Rich text, assets and pointers (CmycurD is bound beside UtilsTool, in ui/).
      .Constructor([] { return std::make_shared<Utils>(); })
      .StaticMethod("TranslateHtmlString", [](OptText content) { return U::TranslateHtmlString(content); })
      .StaticMethod("LoadAssetBundle", &LoadAssetBundle)
      .StaticMethod("ConvertAssetsToTable",
                    [](lua_State* L, std::optional<qz::lua::LuaTable> objs, const qz::lua::LuaTable& tab) {
                      // Unlike LoadAssetBundle, which answers false for a missing bundle, a nil
                      // list is an error here.
                      if (!objs) throw std::invalid_argument("ConvertAssetsToTable: objs is nil");
                      qz::lua::detail::StackGuard guard(L);
                      objs->Push(L);
                      StoreByName(L, -1, tab, "ConvertAssetsToTable");
                      return true;
                    })
      .StaticMethod("LoadAssetAtPath", [](const qz::lua::LuaRef&, const qz::lua::LuaRef&) { return std::optional<bool>(); })
      .StaticMethod("RectTransfomr2PointerData",
                    [](const qz::engine::RectTransform& rectTrans, const qz::engine::PointerEventData& data) {
                      // A miss gives the zero vector, which scripts can't tell from a hit at the
                      // world origin.
                      return U::RectTransfomr2PointerData(rectTrans, data);
                    });
}

}  // namespace LuaUsage
