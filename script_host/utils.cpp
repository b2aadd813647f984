#include "script_host/utils.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/application.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/file_stream.h"
#include "engine/assets/file_write_stream.h"
#include "engine/log.h"
#include "foundation/qz_logger.h"
#include "foundation/qz_net_tool_kit.h"
#include "script_host/lua_env_manager.h"
#include "script_host/lzma_decoder.h"
#include "storage/asset_bundle_stream.h"
#include "storage/qz_file_tools.h"
#include "storage/text_encoding.h"
#include "storage/zip_helper.h"

namespace LuaUsage {

namespace fs = std::filesystem;
using qz::engine::FileWriteStream;
using qz::engine::Log;
using Tools::QZFileTools;
using Tools::TextEncoding;

namespace {

std::atomic<std::uint64_t> g_lzmaMemoryLimit{LzmaDecoder::kDefaultMemoryLimit};

constexpr std::uint8_t kBlobMagic[4] = {0x13, 0x14, 0x08, 0x01};

// Closes on every path; Close() reports a failed close (the last buffered bytes not written).
class File {
 public:
  File(const std::string& path, const char* mode) : f_(std::fopen(path.c_str(), mode)) {
    if (f_ == nullptr) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  }
  ~File() {
    if (f_ != nullptr) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* get() const { return f_; }
  void Close(const std::string& path) {
    std::FILE* f = f_;
    f_ = nullptr;
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  }

 private:
  std::FILE* f_;
};

std::string Utf8Text(std::span<const std::uint8_t> bytes) { return TextEncoding::UTF8()->GetString(bytes); }

// The low 8 bits of each UTF-16 code unit of the key, as the bundle scheme keys its bytes.
std::vector<std::uint8_t> KeyLowBytes(const std::string& key) {
  const auto units = TextEncoding::Unicode()->GetBytes(key);
  std::vector<std::uint8_t> low(units.size() / 2);
  for (std::size_t i = 0; i < low.size(); ++i) low[i] = units[2 * i];
  return low;
}

void CheckCount(const char* op, int index, int count, std::size_t size) {
  if (index < 0) throw std::out_of_range(std::string(op) + ": negative index " + std::to_string(index));
  if (count < 0) throw std::out_of_range(std::string(op) + ": negative length " + std::to_string(count));
  if (static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > size) {
    throw std::out_of_range(std::string(op) + ": index " + std::to_string(index) + " and length " +
                            std::to_string(count) + " run past a buffer of " + std::to_string(size));
  }
}

void RenameOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return;
  if (ec != std::errc::cross_device_link) throw fs::filesystem_error("cannot rename", from, to, ec);
  // Another file system: copy beside the target, then rename that copy over it.
  const std::string beside = to + ".part";
  fs::copy_file(from, beside, fs::copy_options::overwrite_existing);
  fs::rename(beside, to);
  fs::remove(from);
}

}  // namespace

std::string& Utils::Identifier() {
  static std::string identifier = qz::engine::Application::identifier();
  return identifier;
}

std::uint64_t Utils::LzmaMemoryLimit() { return g_lzmaMemoryLimit.load(); }
void Utils::SetLzmaMemoryLimit(std::uint64_t bytes) { g_lzmaMemoryLimit.store(bytes); }

// ---- files and folders

bool Utils::DirectoryExist(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void Utils::CreatDirectory(const std::string& path) { fs::create_directories(path); }

bool Utils::FileExist(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Utils::RemoveFile(const std::string& f) {
  try {
    QZFileTools::DelFile(f);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return false;
  }
}

void Utils::CreateFileDirectory(const std::string& f) {
  const fs::path folder = fs::path(f).parent_path();
  if (!folder.empty() && !fs::exists(folder)) fs::create_directories(folder);
}

std::string Utils::ReadAllText(const std::string& path) {
  return TextEncoding::DecodeDetectingBom(ReadAllBytes(path), *TextEncoding::UTF8());
}

Utils::Bytes Utils::ReadAllBytes(const std::string& path) {
  auto bytes = QZFileTools::ReadFile(path);
  if (!bytes) throw qz::engine::FileMissingError("Could not find file \"" + path + "\"");
  return std::move(*bytes);
}

std::string Utils::ReadProtoFile(const std::string& file) { return ReadAllText(file); }

void Utils::WriteFileBytes(const std::string& path, std::span<const std::uint8_t> data) {
  QZFileTools::WriteFile(path, data);
}

bool Utils::WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> data) {
  CreateFileDirectory(path);
  QZFileTools::WriteFile(path, data);
  return true;
}

bool Utils::WriteStringToFile(const std::string& path, const std::string& content) {
  CreateFileDirectory(path);
  QZFileTools::WriteFile(path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
  return true;
}

std::shared_ptr<FileWriteStream> Utils::OpenWriteBytes(const std::string& path) {
  CreateFileDirectory(path);
  Log::Info(path);
  return std::make_shared<FileWriteStream>(path);
}

void Utils::WriteToFile(FileWriteStream* stream, std::span<const std::uint8_t> data, int len) {
  if (stream == nullptr) return;
  CheckCount("WriteToFile", 0, len, data.size());
  stream->Write(data.first(static_cast<std::size_t>(len)));
}

void Utils::FileFlush(FileWriteStream* stream) {
  if (stream != nullptr) stream->Flush();
}
void Utils::CloseFile(FileWriteStream* stream) {
  if (stream != nullptr) stream->Close();
}
void Utils::DisposeFile(FileWriteStream* stream) {
  if (stream != nullptr) stream->Close();
}

// ---- decompression and archives

namespace {

// Decodes into `saveFile`, which is made (with its folders) only once the header passed.
void DecodeInto(const LzmaDecoder::Source& in, const std::string& saveFile) {
  std::optional<File> out;
  std::FILE* target = nullptr;
  LzmaDecoder(Utils::LzmaMemoryLimit())
      .Decode(in, LzmaDecoder::ToFile(target), [&] {
        Utils::CreateFileDirectory(saveFile);
        out.emplace(saveFile, "wb");
        target = out->get();
      });
  out->Close(saveFile);
}

}  // namespace

bool Utils::DecompressFile(const std::optional<std::string>& infile, const std::optional<std::string>& saveFile) {
  if (!infile || infile->empty() || !saveFile || saveFile->empty()) return false;
  try {
    File in(*infile, "rb");
    DecodeInto(LzmaDecoder::FromFile(in.get()), *saveFile);
    return true;
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    return false;
  }
}

bool Utils::DecompressMemory(const std::optional<std::span<const std::uint8_t>>& comBytes,
                             const std::optional<std::string>& saveFile) {
  if (!comBytes) return false;
  try {
    if (!saveFile || saveFile->empty()) throw std::invalid_argument("DecompressMemory: no target file");
    DecodeInto(LzmaDecoder::FromMemory(*comBytes), *saveFile);
    return true;
  } catch (const std::exception& e) {
    Log::Info(e.what());
    return false;
  }
}

bool Utils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
  try {
    {
      File in(inFile, "rb");
      File out(outFile, "wb");
      LzmaDecoder(LzmaMemoryLimit()).DecodeFile(in.get(), out.get());
      out.Close(outFile);
    }
    RenameOver(outFile, inFile);
    return true;
  } catch (const std::exception& e) {
    QZLogger::LogError(e.what(), "Utils");
    return false;
  }
}

bool Utils::UnCompressAsync(std::optional<std::string> file, std::optional<std::string> save,
                            std::function<void(bool)> call) {
  std::thread([file = std::move(file), save = std::move(save), call = std::move(call)]() mutable {
    ::pthread_setname_np(::pthread_self(), "UnCompress");
    bool result = false;
    try {
      result = DecompressFile(file, save);
    } catch (...) {
      result = false;
    }
    // Dropped (with the script function) when no host is alive: nothing may call a script here.
    LuaEnvManager::RunInMainIfAlive([call = std::move(call), result] {
      if (call) call(result);
    });
  }).detach();
  return true;
}

bool Utils::ExtractZip(const std::optional<std::string>& file, const std::optional<std::string>& dir,
                       const std::function<void(const std::string&)>& call) {
  ZipHelper::UnZip(file, dir);
  if (call) call(file.value_or(std::string()));
  return true;
}

// ---- scrambled data

void Utils::PackXor(Bytes& _data, int _len, const std::string& _pstr) {
  CheckCount("PackXor", 0, _len, _data.size());
  if (_len == 0) return;
  const auto key = KeyLowBytes(_pstr);
  if (key.empty()) throw std::invalid_argument("PackXor: empty key");
  std::size_t k = 0;
  for (int i = 0; i < _len; ++i) {
    _data[static_cast<std::size_t>(i)] ^= key[k];
    if (++k == key.size()) k = 0;
  }
}

std::optional<Utils::Bytes> Utils::EncryptAssetBundleAllBytes(const std::string& path, const std::string& key) {
  if (!FileExist(path)) return std::nullopt;
  try {
    Bytes data = ReadAllBytes(path);
    PackXor(data, static_cast<int>(data.size()), key);
    return data;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}

std::optional<Utils::Bytes> Utils::EncryptAssetBundle(const std::string& path, const std::string& key) {
  if (!FileExist(path)) return std::nullopt;
  try {
    qz::engine::FileStream stream(path);
    const std::int64_t length = stream.Length();
    if (length >= (std::int64_t{1} << 31)) throw std::length_error("EncryptAssetBundle: " + path + " is 2 GiB or more");
    Bytes data = detail::ReadBlocks(stream, length, path);
    stream.Close();
    PackXor(data, static_cast<int>(data.size()), key);
    return data;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}

Utils::Bytes detail::ReadBlocks(qz::engine::Stream& stream, std::int64_t length, const std::string& path) {
  Utils::Bytes data(static_cast<std::size_t>(length));
  const int total = static_cast<int>(length);
  int done = 0;
  while (done < total) {
    const int n = stream.Read(data, done, total - done);
    if (n == 0) {
      throw std::runtime_error("EncryptAssetBundle: " + path + " ended after " + std::to_string(done) + " of " +
                               std::to_string(total) + " bytes");
    }
    done += n;
  }
  return data;
}

std::shared_ptr<qz::engine::AssetBundleCreateRequest> Utils::LoadEncryptAssetBundleAsync(const std::string& path,
                                                                                        const std::string& key) {
  auto stream = std::make_shared<AssetBundleStream>(path, key);
  return qz::engine::AssetBundleCreateRequest::LoadFromStreamAsync(std::move(stream));
}

void Utils::EncryptData(Bytes* bs, int idx, int count, std::span<const std::uint8_t> key) {
  if (bs == nullptr || count <= 0) return;
  CheckCount("EncryptData", idx, count, bs->size());
  if (key.empty()) throw std::invalid_argument("EncryptData: empty key");
  std::size_t k = 0;
  std::uint8_t* p = bs->data() + idx;
  for (int i = 0; i < count; ++i) {
    p[i] ^= key[k];
    if (++k == key.size()) k = 0;
  }
}

std::string Utils::DecryptData(Bytes* bs, const std::string& key) {
  const std::string keyText = key + Identifier();
  if (bs == nullptr) return {};
  if (bs->size() < 5 || !std::equal(std::begin(kBlobMagic), std::end(kBlobMagic), bs->begin())) {
    return Utf8Text(*bs);
  }
  EncryptData(bs, 4, static_cast<int>(bs->size()) - 4,
              std::span(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()));
  return Utf8Text(std::span<const std::uint8_t>(*bs).subspan(4));
}

std::string Utils::ReadEncryptProtoFile(const std::string& file) {
  Bytes bytes = ReadAllBytes(file);
  return Utf8Text(LuaEnvManager::wahaha2(bytes));
}

// ---- text and bytes

Utils::Bytes Utils::GetUTF8Bytes(const std::string& str) { return TextEncoding::UTF8()->GetBytes(str); }

std::vector<std::int8_t> Utils::byteToSbyte(std::span<const std::uint8_t> mb) {
  std::vector<std::int8_t> out(mb.size());
  std::memcpy(out.data(), mb.data(), mb.size());
  return out;
}

Utils::Bytes Utils::StringToNetworkBytes(const std::string& str) {
  return Tools::QZNetToolKit::SbyteToByte(Tools::QZNetToolKit::Instance()->StringToSbyteArray(str));
}

std::string Utils::BytesToNetworkString(std::span<const std::uint8_t> bytes) {
  return Tools::QZNetToolKit::Instance()->SbyteArrayToString(byteToSbyte(bytes));
}

std::string Utils::utf82unicode(const std::string& u8) {
  return TextEncoding::Unicode()->GetString(std::span(reinterpret_cast<const std::uint8_t*>(u8.data()), u8.size()));
}

std::string Utils::unicode2utf8(const std::string& u16) {
  const auto& unicode = TextEncoding::Unicode();
  return unicode->GetString(unicode->GetBytes(u16));
}

std::string Utils::GB2312ToUtf8(const std::string& str) {
  const auto gb = TextEncoding::GetEncoding("gb2312");
  return gb->GetString(gb->GetBytes(str));
}

std::string Utils::Utf8ToGB2312(const std::string& text) {
  const auto gb = TextEncoding::GetEncoding("gb2312");
  return gb->GetString(gb->GetBytes(text));
}

}  // namespace LuaUsage
