// LuaUsage.Utils: static helpers of the scripts: files and folders, stand-alone LZMA
// decompression (into a file, from memory, in place, on a worker thread), zip extraction with a
// callback, XOR-scrambled bundles, the scrambled text blob keyed by the scripts, scrambled schema
// files, text encodings and the GB2312 strings of the game protocol; the rich text of the
// scripts' HTML editor and the world point of a pointer on a rectangle. CmycurD is
// UtilsTool::CmycurD (ui/), which ui/ also binds as LuaUsage.Utils.CmycurD; the asset-table
// fillers work on script tables and live in the binding (utils_lua.cpp).
//
// Byte buffers are values here: where an operation changes the caller's array in place, this
// class takes the array by reference and the script binding hands the changed bytes back.
//
// Threads: the main thread, except that the decompressions run on any thread (UnCompressAsync
// runs DecompressFile on a worker of its own).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qz::engine {
class PointerEventData;
class RectTransform;
struct Vector3;
class Stream;
class FileWriteStream;
class AssetBundleCreateRequest;
}

namespace LuaUsage {

class Utils {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // The application identifier, read from the engine on first use; joined to the scripts' key by
  // DecryptData. Scripts may replace it. Main thread only.
  static std::string& Identifier();

  // Setting: the LZMA decoder's memory limit in bytes (a larger dictionary fails the decode).
  static std::uint64_t LzmaMemoryLimit();
  static void SetLzmaMemoryLimit(std::uint64_t bytes);

  // Files and folders.
  static bool DirectoryExist(const std::string& path);
  static void CreatDirectory(const std::string& path);
  static bool FileExist(const std::string& path);
  static bool RemoveFile(const std::string& f);
  static void CreateFileDirectory(const std::string& f);
  static std::string ReadAllText(const std::string& path);
  static Bytes ReadAllBytes(const std::string& path);
  static std::string ReadProtoFile(const std::string& file);
  static void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> data);
  static bool WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> data);
  static bool WriteStringToFile(const std::string& path, const std::string& content);
  static std::shared_ptr<qz::engine::FileWriteStream> OpenWriteBytes(const std::string& path);
  // `len` past the end of `data` or negative throws std::out_of_range.
  static void WriteToFile(qz::engine::FileWriteStream* stream, std::span<const std::uint8_t> data, int len);
  static void FileFlush(qz::engine::FileWriteStream* stream);
  static void CloseFile(qz::engine::FileWriteStream* stream);
  static void DisposeFile(qz::engine::FileWriteStream* stream);

  // Decompression and archives. The three decompressions report failure by returning false.
  static bool DecompressFile(const std::optional<std::string>& infile, const std::optional<std::string>& saveFile);
  static bool DecompressMemory(const std::optional<std::span<const std::uint8_t>>& comBytes,
                               const std::optional<std::string>& saveFile);
  // Decodes into outFile, then renames it over inFile: inFile keeps its compressed bytes on any
  // failure, and the decompressed data is never held in memory.
  static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
  // DecompressFile on a new worker thread; `call` gets the result on the main thread through the
  // script host's queue, and not at all when no host is alive by then. Always true.
  static bool UnCompressAsync(std::optional<std::string> file, std::optional<std::string> save,
                              std::function<void(bool)> call);
  // ZipHelper::UnZip on the calling thread, then call(file). True; UnZip's errors propagate.
  static bool ExtractZip(const std::optional<std::string>& file, const std::optional<std::string>& dir,
                         const std::function<void(const std::string&)>& call);

  // Scrambled data. Bounds: a length past the buffer, a negative index or length, or an empty key
  // with bytes to process throws std::out_of_range / std::invalid_argument.
  static void PackXor(Bytes& _data, int _len, const std::string& _pstr);
  static std::optional<Bytes> EncryptAssetBundleAllBytes(const std::string& path, const std::string& key);
  static std::optional<Bytes> EncryptAssetBundle(const std::string& path, const std::string& key);
  static std::shared_ptr<qz::engine::AssetBundleCreateRequest> LoadEncryptAssetBundleAsync(const std::string& path,
                                                                                          const std::string& key);
  static void EncryptData(Bytes* bs, int idx, int count, std::span<const std::uint8_t> key);
  // Unscrambles a blob in place (from byte 4) and returns its text.
  static std::string DecryptData(Bytes* bs, const std::string& key);
  static std::string ReadEncryptProtoFile(const std::string& file);

  // Text and bytes.
  static Bytes GetUTF8Bytes(const std::string& str);
  static std::vector<std::int8_t> byteToSbyte(std::span<const std::uint8_t> mb);
  static Bytes StringToNetworkBytes(const std::string& str);
  static std::string BytesToNetworkString(std::span<const std::uint8_t> bytes);
  static std::string utf82unicode(const std::string& u8);
  static std::string unicode2utf8(const std::string& u16);
  static std::string GB2312ToUtf8(const std::string& str);
  static std::string Utf8ToGB2312(const std::string& text);
  static std::string GetRuntimePlatform() { return "Android"; }

  // The editor's HTML subset into engine rich text (utils_rich_text.cpp): absent or empty text
  // comes back as it is. A "</span>" with no open span writes "Try get span type,but it is nil" to
  // the engine's error log and is dropped.
  static std::optional<std::string> TranslateHtmlString(const std::optional<std::string>& content);

  // The world point where the pointer's screen position meets the plane of `rectTrans`, seen
  // through the pointer's press camera (none: an overlay canvas); the zero vector when it misses.
  static qz::engine::Vector3 RectTransfomr2PointerData(const qz::engine::RectTransform& rectTrans,
                                                       const qz::engine::PointerEventData& pointerEvtData);
};

namespace detail {
// The block reading of EncryptAssetBundle: reads `stream` from its position until `length` bytes
// are in, each read asking for the bytes still missing. Throws std::runtime_error naming `path`
// when a read returns 0 before that (the file shrank), instead of asking again forever.
Utils::Bytes ReadBlocks(qz::engine::Stream& stream, std::int64_t length, const std::string& path);
}  // namespace detail

}  // namespace LuaUsage
