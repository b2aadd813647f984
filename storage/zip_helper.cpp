#include "storage/zip_helper.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "foundation/text_codec.h"
#include "storage/file_not_found_exception.h"

namespace fs = std::filesystem;

namespace {

// The zip library's default code page for names without the UTF-8 flag.
std::atomic<int> g_code_page{437};

constexpr size_t kBlock = 2048;

std::string ZipErrorText(zip_error_t* e) { return zip_error_strerror(e); }

// Unix seconds of the file's last write; 0 when it cannot be read.
std::int64_t LastWriteTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

Tools::TextCodec CodecFor(int page) { return Tools::TextCodec::ForCodePage(page == 0 ? 65001 : page); }

// Bytes that do not decode become U+FFFD in UTF-8 (as the platform's UTF-8 decoder gives them)
// and "?" in other code pages.
std::string DecodeName(const std::string& raw, const Tools::TextCodec& codec, bool utf8) {
  return codec.Decode({reinterpret_cast<const uint8_t*>(raw.data()), raw.size()}, utf8 ? "\xEF\xBF\xBD" : "?");
}

std::string EncodeName(const std::string& name, const Tools::TextCodec& codec) {
  std::vector<uint8_t> b = codec.Encode(name);
  return std::string(b.begin(), b.end());
}

bool HasHighByte(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether `p` lies inside `root` (both absolute and normalised).
bool IsInside(const fs::path& p, const fs::path& root) {
  auto r = root.begin();
  auto q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // the trailing "" of a path ending in "/"
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

// A relative name that stays below its root when read lexically: not rooted and no ".." that
// climbs above the start.
bool LexicallyContained(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  int depth = 0;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part(name.data() + start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

// `rel` under `root`, resolved through the links already on disk, still lies inside `root`.
bool ResolvesInside(const fs::path& root, const std::string& rel) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(root / rel, ec);
  if (ec) return false;
  return IsInside(resolved, root);
}

std::string Replace(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

// The file name of `path`: the text after its last "/" or "\".
std::string FileNameOf(const std::string& path) {
  const size_t pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}
// The text up to and including the last "/" or "\" (empty when there is none).
std::string FolderOf(const std::string& path) {
  const size_t pos = path.find_last_of("/\\");
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}
std::string StemOf(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}
bool HasZipExtension(const std::string& name) {
  const std::string file = FileNameOf(name);
  const size_t dot = file.find_last_of('.');
  return dot != std::string::npos && file.substr(dot) == ".zip";
}

bool IsFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool IsFolder(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

void CheckLevel(int level) {
  if (level < 0 || level > 9) {
    throw std::invalid_argument("compression level must be 0..9, got " + std::to_string(level));
  }
}

// Reads one whole file (the writers' "read it whole" step). Throws on failure.
std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

// Extracts one file entry; throws on any failure. `opened` tells whether `out` had been opened
// (and so truncated) when it failed: only then is the partial file the caller's to remove.
void CopyEntry(zip_file_t* zf, const fs::path& out, bool& opened) {
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot create " + out.string() + ": " + std::strerror(errno));
  opened = true;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
  static thread_local char iobuf[1 << 16];
  std::setvbuf(f, iobuf, _IOFBF, sizeof iobuf);
  char block[kBlock];
  for (;;) {
    const zip_int64_t n = zip_fread(zf, block, sizeof block);
    if (n < 0) throw std::runtime_error("cannot read entry data: " + std::string(zip_file_strerror(zf)));
    if (n == 0) break;
    if (std::fwrite(block, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) {
      throw std::runtime_error("cannot write " + out.string() + ": " + std::strerror(errno));
    }
  }
  if (std::fclose(closer.release()) != 0) {
    throw std::runtime_error("cannot write " + out.string() + ": " + std::strerror(errno));
  }
}

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

// The name of an entry written under a stand-in (libzip keeps names unique), and whether it
// carries the UTF-8 flag.
struct RealName {
  std::string bytes;
  bool utf8 = false;
};

// Fixes the written archive where libzip could not write what we mean, in the central directory
// and the local headers: entries listed in `realNames` get their real name (the stand-in has the
// same length, so nothing moves) and its UTF-8 flag; and the flag of the entries listed in
// `plain` is cleared. libzip marks every name that reads as UTF-8 with that flag (general purpose
// bit 11), while a name in another code page may read so by chance (GBK "漏" is the UTF-8 of "©").
// An archive in the zip64 layout is left as libzip wrote it when only flags are to be fixed; with
// names to restore it is an error, since its entries would keep their stand-in names.
void PatchEntries(const std::string& path, const std::vector<bool>& plain, const std::map<std::size_t, RealName>& realNames) {
  constexpr std::uint16_t kUtf8Flag = 0x0800;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "r+b"), &std::fclose);
  const auto fail = [&path] { throw std::runtime_error("cannot write archive " + path + ": " + std::strerror(errno)); };
  const auto unsupported = [&path, &realNames] {
    if (realNames.empty()) return;
    throw std::runtime_error("cannot write a second entry named " + realNames.begin()->second.bytes + " into " + path +
                             ": the archive is too large for entries of one name");
  };
  if (!f) fail();
  if (std::fseek(f.get(), 0, SEEK_END) != 0) fail();
  const long size = std::ftell(f.get());
  if (size < 22) return unsupported();
  const long tailStart = std::max(0L, size - (22 + 0xFFFF));
  std::vector<unsigned char> tail(static_cast<size_t>(size - tailStart));
  if (std::fseek(f.get(), tailStart, SEEK_SET) != 0 || std::fread(tail.data(), 1, tail.size(), f.get()) != tail.size()) {
    fail();
  }
  size_t end = tail.size() - 22 + 1;
  do {
    --end;
  } while (end > 0 && std::memcmp(&tail[end], "PK\5\6", 4) != 0);
  if (std::memcmp(&tail[end], "PK\5\6", 4) != 0) return unsupported();
  const std::uint16_t count = U16(&tail[end + 10]);
  const std::uint32_t cdSize = U32(&tail[end + 12]);
  const std::uint32_t cdOffset = U32(&tail[end + 16]);
  if (count == 0xFFFF || cdOffset == 0xFFFFFFFF || cdSize == 0xFFFFFFFF) return unsupported();

  std::vector<unsigned char> cd(cdSize);
  if (std::fseek(f.get(), static_cast<long>(cdOffset), SEEK_SET) != 0 ||
      std::fread(cd.data(), 1, cd.size(), f.get()) != cd.size()) {
    fail();
  }
  const auto put16 = [](unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
  };
  bool changed = false;
  size_t at = 0;
  for (size_t i = 0; i < count && at + 46 <= cd.size() && std::memcmp(&cd[at], "PK\1\2", 4) == 0; ++i) {
    const std::uint16_t flags = U16(&cd[at + 8]);
    const std::uint16_t nameLength = U16(&cd[at + 28]);
    const std::uint32_t local = U32(&cd[at + 42]);
    const auto real = realNames.find(i);
    const bool renamed = real != realNames.end();
    const bool clear = !renamed && i < plain.size() && plain[i] && (flags & kUtf8Flag) != 0;
    if (renamed && (local == 0xFFFFFFFF || real->second.bytes.size() != nameLength || at + 46 + nameLength > cd.size())) {
      return unsupported();
    }
    if ((renamed || clear) && local != 0xFFFFFFFF) {
      const std::uint16_t fixed =
          renamed && real->second.utf8 ? (flags | kUtf8Flag) : static_cast<std::uint16_t>(flags & ~kUtf8Flag);
      put16(&cd[at + 8], fixed);
      if (renamed) std::memcpy(&cd[at + 46], real->second.bytes.data(), nameLength);
      changed = true;
      unsigned char head[30];
      if (std::fseek(f.get(), static_cast<long>(local), SEEK_SET) != 0 || std::fread(head, 1, 30, f.get()) != 30) fail();
      if (std::memcmp(head, "PK\3\4", 4) == 0) {
        const std::uint16_t localFlags = renamed && real->second.utf8 ? (U16(head + 6) | kUtf8Flag)
                                                                      : static_cast<std::uint16_t>(U16(head + 6) & ~kUtf8Flag);
        unsigned char bytes[2];
        put16(bytes, localFlags);
        if (std::fseek(f.get(), static_cast<long>(local) + 6, SEEK_SET) != 0 || std::fwrite(bytes, 1, 2, f.get()) != 2) {
          fail();
        }
        if (renamed) {
          if (U16(head + 26) != nameLength) return unsupported();
          if (std::fseek(f.get(), static_cast<long>(local) + 30, SEEK_SET) != 0 ||
              std::fwrite(real->second.bytes.data(), 1, nameLength, f.get()) != nameLength) {
            fail();
          }
        }
      } else if (renamed) {
        return unsupported();
      }
    }
    at += 46 + nameLength + U16(&cd[at + 30]) + U16(&cd[at + 32]);
  }
  if (changed && (std::fseek(f.get(), static_cast<long>(cdOffset), SEEK_SET) != 0 ||
                  std::fwrite(cd.data(), 1, cd.size(), f.get()) != cd.size())) {
    fail();
  }
  if (std::fclose(f.release()) != 0) fail();
}

// A file or folder as the file system knows it, links followed; {0, 0} when it cannot be read.
std::pair<dev_t, ino_t> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {0, 0};
  return {st.st_dev, st.st_ino};
}

using FolderIds = std::set<std::pair<dev_t, ino_t>>;

// True the first time the folder is met in one walk; a folder reached again through a link (a
// loop included) is not walked twice.
bool FirstVisit(const std::string& dir, FolderIds& seen) {
  const auto id = IdentityOf(dir);
  return id == std::pair<dev_t, ino_t>{0, 0} || seen.insert(id).second;
}

std::vector<std::string> SubFolders(const std::string& dir) {
  std::vector<std::string> subs;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_directory()) subs.push_back(e.path().string());
  }
  return subs;
}

// Every file of `dir`, then of each subfolder, depth first.
void CollectTree(const std::string& dir, ZipHelper::FileTable& table, FolderIds& seen) {
  ZipHelper::GetAllDirFiles(dir, table);
  for (const std::string& sub : SubFolders(dir)) {
    if (FirstVisit(sub, seen)) CollectTree(sub, table, seen);
  }
}

struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// ZipOutput

struct ZipOutput::Impl {
  std::string path;
  int level = 6;
  std::string password;
  zip_t* za = nullptr;
  bool closed = false;
  std::optional<Tools::TextCodec> codec;  // of the default code page when the archive was made
  bool utf8Page = false;                  // that code page is UTF-8
  std::vector<bool> plainName;            // by entry index: a name in the code page, not flagged UTF-8
  std::map<std::size_t, RealName> realNames;        // by entry index: entries added under a stand-in
  std::map<std::size_t, std::uint64_t> nextStandIn;  // by name length: the next stand-in to try
  FolderIds visited;                                  // folders walked into this archive
  std::set<std::pair<std::string, std::pair<dev_t, ino_t>>> written;  // (entry name, source file)

  void NoteName(zip_int64_t idx, bool utf8Name) {
    const auto i = static_cast<size_t>(idx);
    if (plainName.size() <= i) plainName.resize(i + 1, false);
    plainName[i] = !utf8Name && !utf8Page;
  }

  std::string Encode(const std::string& name) const { return EncodeName(name, *codec); }

  void Check(zip_int64_t r, const std::string& what) const {
    if (r < 0) throw std::runtime_error(what + ": " + zip_strerror(za));
  }

  void Configure(zip_int64_t idx) const {
    Check(zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                   static_cast<zip_uint32_t>(level)),
          "cannot set compression");
    if (!password.empty()) {
      Check(zip_file_set_encryption(za, static_cast<zip_uint64_t>(idx), ZIP_EM_TRAD_PKWARE, password.c_str()),
            "cannot set encryption");
    }
  }

  // A name of `length` bytes that no entry has yet; nothing when every one is taken.
  std::optional<std::string> StandIn(std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-";
    constexpr std::uint64_t kBase = sizeof kDigits - 1;
    for (std::uint64_t& k = nextStandIn[length];; ++k) {
      std::string candidate(length, kDigits[0]);
      std::uint64_t v = k;
      for (std::size_t i = length; i-- > 0 && v != 0; v /= kBase) candidate[i] = kDigits[v % kBase];
      if (v != 0) return std::nullopt;  // every name of this length is taken
      if (zip_name_locate(za, candidate.c_str(), 0) < 0) {
        ++k;
        return candidate;
      }
    }
  }

  zip_int64_t Add(const std::string& name, zip_source_t* src, std::int64_t mtime, bool utf8Name) {
    const std::string stored = utf8Name ? name : Encode(name);
    zip_int64_t idx = zip_file_add(za, stored.c_str(), src, utf8Name ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS);
    if (idx < 0 && zip_error_code_zip(zip_get_error(za)) == ZIP_ER_EXISTS) {
      // Files of one name from different folders each get an entry. libzip keeps names unique, so
      // a further one goes in under a stand-in of the same length, and Finish writes the real name
      // over it.
      zip_error_clear(za);
      if (const auto standIn = StandIn(stored.size())) {
        idx = zip_file_add(za, standIn->c_str(), src, ZIP_FL_ENC_GUESS);
        if (idx >= 0) {
          realNames[static_cast<std::size_t>(idx)] = {stored, (utf8Name || utf8Page) && HasHighByte(stored)};
        }
      } else {
        zip_source_free(src);
        throw std::runtime_error("cannot add " + name + ": too many entries of that name");
      }
    }
    if (idx < 0) {
      zip_source_free(src);
      Check(idx, "cannot add " + name);
    }
    NoteName(idx, utf8Name);
    Check(zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), static_cast<time_t>(mtime), 0), "cannot set time");
    Configure(idx);
    return idx;
  }

  void Finish() {
    if (closed) return;
    closed = true;
    const bool empty = zip_get_num_entries(za, 0) == 0;
    if (zip_close(za) != 0) {
      std::string msg = "cannot write archive " + path + ": " + zip_strerror(za);
      zip_discard(za);
      za = nullptr;
      throw std::runtime_error(msg);
    }
    za = nullptr;
    if (!empty && (!realNames.empty() || std::find(plainName.begin(), plainName.end(), true) != plainName.end())) {
      PatchEntries(path, plainName, realNames);
    }
    if (empty) {
      // libzip removes an archive without entries; an empty archive is one end record.
      static const unsigned char kEnd[22] = {'P', 'K', 5, 6};
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(kEnd), sizeof kEnd);
      if (!out) throw std::runtime_error("cannot write archive " + path);
    }
  }
};

ZipOutput::ZipOutput(const std::string& path, int level, std::string password) : impl_(std::make_unique<Impl>()) {
  CheckLevel(level);
  impl_->path = path;
  impl_->level = level;
  impl_->password = std::move(password);
  const int page = g_code_page.load();
  impl_->codec.emplace(CodecFor(page));
  impl_->utf8Page = page == 0 || page == 65001;
  int err = 0;
  impl_->za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (impl_->za == nullptr) {
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    std::string msg = "cannot create archive " + path + ": " + ZipErrorText(&e);
    zip_error_fini(&e);
    throw std::runtime_error(msg);
  }
}

ZipOutput::~ZipOutput() {
  if (impl_ && !impl_->closed && impl_->za != nullptr) zip_discard(impl_->za);
}

void ZipOutput::AddFolder(const std::string& name) {
  std::string n = name;
  while (!n.empty() && n.back() == '/') n.pop_back();
  const std::string stored = impl_->Encode(n);
  // A folder listed twice is one entry, as a file of a name written twice is.
  if (zip_name_locate(impl_->za, (stored + "/").c_str(), ZIP_FL_ENC_RAW) >= 0) return;
  const zip_int64_t idx = zip_dir_add(impl_->za, stored.c_str(), ZIP_FL_ENC_GUESS);
  impl_->Check(idx, "cannot add folder " + name);
  impl_->NoteName(idx, false);
  impl_->Check(zip_file_set_mtime(impl_->za, static_cast<zip_uint64_t>(idx), static_cast<time_t>(Now()), 0),
               "cannot set time");
}

void ZipOutput::AddFileFromPath(const std::string& name, const std::string& sourcePath, std::int64_t mtime,
                                bool utf8Name) {
  zip_source_t* src = zip_source_file(impl_->za, sourcePath.c_str(), 0, -1);
  impl_->Check(src == nullptr ? -1 : 0, "cannot read " + sourcePath);
  impl_->Add(name, src, mtime, utf8Name);
}

void ZipOutput::AddFileBytes(const std::string& name, std::vector<std::uint8_t> bytes, std::int64_t mtime,
                             bool utf8Name) {
  // libzip takes ownership of a malloc'd copy and frees it when the archive is closed.
  void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (copy == nullptr) throw std::bad_alloc();
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  zip_source_t* src = zip_source_buffer(impl_->za, copy, bytes.size(), 1);
  if (src == nullptr) {
    std::free(copy);
    impl_->Check(-1, "cannot add " + name);
  }
  impl_->Add(name, src, mtime, utf8Name);
}

bool ZipOutput::FirstVisit(const std::string& folder) { return ::FirstVisit(folder, impl_->visited); }

bool ZipOutput::FirstFrom(const std::string& name, const std::string& sourcePath) {
  const auto id = IdentityOf(sourcePath);
  return id == std::pair<dev_t, ino_t>{0, 0} || impl_->written.insert({name, id}).second;
}

std::int64_t ZipOutput::EntryCount() const { return impl_->za ? zip_get_num_entries(impl_->za, 0) : 0; }

void ZipOutput::Close() { impl_->Finish(); }

void ZipOutput::CloseAfterError() noexcept {
  try {
    impl_->Finish();
  } catch (const std::exception& e) {
    std::cout << e.what() << "\n";
  }
}

// ---------------------------------------------------------------------------------------------
// ZipHelper

void ZipHelper::SetDefaultCodePage(int page) { g_code_page.store(page); }
int ZipHelper::DefaultCodePage() { return g_code_page.load(); }

void ZipHelper::UnZip(const std::optional<std::string>& zipFilePath, const std::optional<std::string>& unZipDir) {
  SetDefaultCodePage(0);
  if (zipFilePath && zipFilePath->empty()) throw std::invalid_argument("压缩文件不能为空！");
  if (!zipFilePath || !IsFile(*zipFilePath)) throw Tools::FileNotFoundException("压缩文件不存在！");
  const std::string& archive = *zipFilePath;

  std::string target;
  if (!unZipDir || unZipDir->empty()) {
    target = FolderOf(archive) + StemOf(FileNameOf(archive));
  } else {
    target = *unZipDir;
  }
  if (target.empty() || target.back() != '/') target += '/';
  fs::create_directories(target);
  const fs::path root = fs::canonical(target);

  int err = 0;
  std::unique_ptr<zip_t, ArchiveCloser> za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
  // The consistency check refuses entries of one name, which are valid (the later file wins);
  // such an archive is read without it, each entry header still checked when it is opened.
  if (!za && err == ZIP_ER_EXISTS) za.reset(zip_open(archive.c_str(), ZIP_RDONLY, &err));
  if (!za) {
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    std::string msg = "cannot read archive " + archive + ": " + ZipErrorText(&e);
    zip_error_fini(&e);
    throw std::runtime_error(msg);
  }
  const int page = DefaultCodePage();
  const bool pageIsUtf8 = page == 0 || page == 65001;
  const Tools::TextCodec pageCodec = CodecFor(page);
  const Tools::TextCodec utf8Codec = CodecFor(65001);
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto idx = static_cast<zip_uint64_t>(i);
    const char* rawName = zip_get_name(za.get(), idx, ZIP_FL_ENC_RAW);
    if (rawName == nullptr) {
      throw std::runtime_error("damaged entry " + std::to_string(i) + " in " + archive + ": " + zip_strerror(za.get()));
    }
    const std::string raw = rawName;
    // A name flagged as UTF-8 comes back unchanged in the strict reading; one without the flag is
    // read there as code page 437, which changes every byte above 0x7F.
    const char* strict = zip_get_name(za.get(), idx, ZIP_FL_ENC_STRICT);
    const bool utf8Flag = HasHighByte(raw) && strict != nullptr && raw == strict;
    const std::string name = Replace(DecodeName(raw, utf8Flag ? utf8Codec : pageCodec, utf8Flag || pageIsUtf8), '\\', '/');

    const size_t slash = name.find_last_of('/');
    const std::string folderPart = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);

    if (!LexicallyContained(name) || (!folderPart.empty() && !ResolvesInside(root, folderPart)) ||
        (!filePart.empty() && !ResolvesInside(root, name))) {
      std::cout << "skipped entry outside the target folder: " << name << "\n";
      continue;
    }
    if (!folderPart.empty()) fs::create_directories(root / folderPart);  // an error ends extraction
    if (filePart.empty()) continue;

    const fs::path out = root / name;
    zip_file_t* zf = zip_fopen_index(za.get(), idx, 0);
    if (zf == nullptr) {
      const int code = zip_error_code_zip(zip_get_error(za.get()));
      std::string msg = std::string(zip_strerror(za.get()));
      if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_SEEK || code == ZIP_ER_EOF) {
        throw std::runtime_error("damaged entry header of " + name + " in " + archive + ": " + msg);
      }
      std::cout << "cannot extract " << name << ": " << msg << "\n";
      continue;
    }
    bool opened = false;
    try {
      CopyEntry(zf, out, opened);
      zip_fclose(zf);
    } catch (const std::exception& e) {
      zip_fclose(zf);
      std::error_code ec;
      // A failed entry is not left behind half written; what was there and could not be opened
      // (a folder of that name, a file it may not replace) stays.
      if (opened) fs::remove(out, ec);
      std::cout << "cannot extract " << name << ": " << e.what() << "\n";
    }
  }
}

void ZipHelper::ZipDir(const std::string& dirToZip, std::string zipedFileName, int compressionLevel) {
  if (!HasZipExtension(zipedFileName)) zipedFileName += ".zip";
  ZipOutput out(zipedFileName, compressionLevel);
  try {
    const FileTable files = GetAllFies(dirToZip);
    for (const auto& [path, mtime] : files) {
      if (out.FirstFrom(FileNameOf(path), path)) out.AddFileFromPath(FileNameOf(path), path, mtime);
    }
  } catch (...) {
    out.CloseAfterError();
    throw;
  }
  out.Close();
}

void ZipHelper::ZipFile(const std::string& filePath, std::optional<std::string> zipedFileName, int compressionLevel) {
  if (!IsFile(filePath)) throw Tools::FileNotFoundException("文件：" + filePath + "没有找到！");
  CheckLevel(compressionLevel);
  const std::string fileName = FileNameOf(filePath);
  std::string archive = zipedFileName.value_or(std::string());
  if (archive.empty()) archive = FolderOf(filePath) + StemOf(fileName) + ".zip";
  if (!HasZipExtension(archive)) archive += ".zip";
  const size_t sep = archive.find_last_of("/\\");
  if (sep != std::string::npos && sep > 0) fs::create_directories(archive.substr(0, sep));

  ZipOutput out(archive, compressionLevel);
  try {
    out.AddFileFromPath(fileName, filePath, Now());
  } catch (...) {
    out.CloseAfterError();
    throw;
  }
  out.Close();
}

void ZipHelper::ZipFile(const std::string& fileToZip, const std::string& zipedFile) {
  if (!IsFile(fileToZip)) throw Tools::FileNotFoundException("指定要压缩的文件: " + fileToZip + " 不存在!");
  std::vector<uint8_t> bytes = ReadWhole(fileToZip);
  ZipOutput out(zipedFile, 5);
  try {
    out.AddFileBytes(FileNameOf(fileToZip), std::move(bytes), Now(), true);
  } catch (...) {
    out.CloseAfterError();
    throw;
  }
  out.Close();
}

bool ZipHelper::ZipManyFilesOrDictorys(const std::vector<std::string>& folderOrFileList, const std::string& zipedFile,
                                       const std::optional<std::string>& password) {
  ZipOutput out(zipedFile, 6, password.value_or(std::string()));
  bool all = true;
  try {
    for (const std::string& item : folderOrFileList) {
      const bool ok = IsFolder(item) ? ZipFileDictory(item, out, "") : ZipFileWithStream(item, out);
      all = all && ok;
    }
  } catch (...) {
    out.CloseAfterError();
    throw;
  }
  out.Close();
  return all;
}

ZipHelper::FileTable ZipHelper::GetAllFies(const std::string& dir) {
  if (!IsFolder(dir)) {
    std::error_code ec;
    const std::string full = fs::absolute(dir, ec).lexically_normal().string();
    throw Tools::FileNotFoundException("目录:" + (ec ? dir : full) + "没有找到!");
  }
  FileTable table;
  FolderIds seen;
  FirstVisit(dir, seen);
  CollectTree(dir, table, seen);
  return table;
}

void ZipHelper::GetAllDirFiles(const std::string& dir, FileTable& filesList) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) {
      const std::string full = fs::absolute(e.path()).lexically_normal().string();
      filesList[full] = LastWriteTime(full);
    }
  }
}

void ZipHelper::GetAllDirsFiles(const std::vector<std::string>& dirs, FileTable& filesList) {
  FolderIds seen;
  for (const std::string& d : dirs) {
    if (FirstVisit(d, seen)) CollectTree(d, filesList, seen);
  }
}

bool ZipHelper::ZipFileDictory(const std::string& folderToZip, ZipOutput& s, const std::string& parentFolderName) {
  std::string folder = folderToZip;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::string name = FileNameOf(folder);
  const std::string prefix = parentFolderName.empty() ? name : (fs::path(parentFolderName) / name).string();
  if (!s.FirstVisit(folder)) return true;  // reached again through a link: already in the archive

  std::vector<fs::path> files, subs;
  bool result = true;
  try {
    s.AddFolder(prefix + "/");
    for (const auto& e : fs::directory_iterator(folder)) {
      (e.is_directory() ? subs : files).push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(subs.begin(), subs.end());
    for (const fs::path& f : files) {
      if (!fs::is_regular_file(f)) continue;
      const std::string entry = prefix + "/" + f.filename().string();
      if (s.FirstFrom(entry, f.string())) s.AddFileBytes(entry, ReadWhole(f.string()), Now());
    }
  } catch (const std::exception& e) {
    std::cout << "cannot add folder " << folder << ": " << e.what() << "\n";
    result = false;
  }
  for (const fs::path& sub : subs) {
    if (!ZipFileDictory(sub.string(), s, prefix)) return false;
  }
  return result;
}

bool ZipHelper::ZipFileWithStream(const std::string& fileToZip, ZipOutput& zipStream) {
  if (!IsFile(fileToZip)) throw Tools::FileNotFoundException("指定要压缩的文件: " + fileToZip + " 不存在!");
  try {
    if (zipStream.FirstFrom(FileNameOf(fileToZip), fileToZip)) {
      zipStream.AddFileBytes(FileNameOf(fileToZip), ReadWhole(fileToZip), Now());
    }
    return true;
  } catch (const std::exception& e) {
    std::cout << "cannot add " << fileToZip << ": " << e.what() << "\n";
    return false;
  }
}
