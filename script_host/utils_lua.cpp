// LuaUsage.Utils for scripts. Lua strings are immutable, so the operations that change the
// caller's array in place (PackXor, EncryptData, DecryptData) return the changed bytes.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/file_write_stream.h"
#include "script_host/script_utils_lua.h"
#include "script_host/utils.h"

namespace LuaUsage {

namespace {

using Text = const std::string&;
using OptText = std::optional<std::string>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using qz::engine::FileWriteStream;

}  // namespace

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
                      if (!comBytes) return U::DecompressMemory(std::nullopt, saveFile);
                      return U::DecompressMemory(ByteView(*comBytes), saveFile);
                    })
      .StaticMethod("DecompressFileLZMA", [](Text inFile, Text outFile) { return U::DecompressFileLZMA(inFile, outFile); })
      .StaticMethod("UnCompressAsync",
                    [](OptText file, OptText save, std::optional<std::function<void(bool)>> call) {
                      return U::UnCompressAsync(std::move(file), std::move(save),
                                                call ? std::move(*call) : std::function<void(bool)>());
                    })
      .StaticMethod("ExtractZip",
                    [](OptText file, OptText dir, std::optional<std::function<void(std::string)>> call) {
                      std::function<void(const std::string&)> done;
                      if (call && *call) done = [fn = std::move(*call)](const std::string& f) { fn(f); };
                      return U::ExtractZip(file, dir, done);
                    })
      // Scrambled data.
      .StaticMethod("PackXor",
                    [](Bytes _data, int _len, Text _pstr) {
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
                      return bs;
                    })
      .StaticMethod("DecryptData",
                    [](std::optional<Bytes> bs, Text key) {
                      std::string text = U::DecryptData(bs ? &*bs : nullptr, key);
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
      .StaticMethod("GetRuntimePlatform", [] { return U::GetRuntimePlatform(); });
}

}  // namespace LuaUsage
