#include "script_host/file_version_control.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/assets/file_stream.h"
#include "engine/assets/stream.h"
#include "engine/resources.h"

namespace {

// Reads exactly `out.size()` bytes or throws: `what` names the field for the error.
using ReadExactly = std::function<void(std::span<std::uint8_t> out, const char* what)>;

[[noreturn]] void Malformed(const std::string& why) { throw PackFormatError("malformed script pack: " + why); }

// The common reader: `remaining()` says how many bytes the input still holds, so no buffer is
// made for a length the input cannot deliver.
template <class Remaining>
void ReadEntries(const ReadExactly& read, Remaining remaining,
                 const std::function<void(std::string, std::vector<std::uint8_t>)>& add,
                 bool (*toInt)(std::span<const std::uint8_t>, std::int32_t&)) {
  std::array<std::uint8_t, 4> word{};
  std::int32_t count = 0;
  read(word, "count");
  toInt(word, count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t nameLength = 0;
    read(word, "name length");
    toInt(word, nameLength);
    if (nameLength < 0) Malformed("negative name length");
    if (static_cast<std::size_t>(nameLength) > FileVersionControl::kMaxNameBytes) {
      Malformed("a name of " + std::to_string(nameLength) + " bytes (at most 256)");
    }
    if (static_cast<std::uint64_t>(nameLength) > remaining()) Malformed("the input ends inside a name");
    std::string name(static_cast<std::size_t>(nameLength), '\0');
    read(std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size()), "name");
    std::int32_t contentLength = 0;
    read(word, "content length");
    toInt(word, contentLength);
    if (contentLength < 0) Malformed("negative content length");
    if (static_cast<std::uint64_t>(contentLength) > remaining()) {
      Malformed("content of " + std::to_string(contentLength) + " bytes where the input holds " +
                std::to_string(remaining()));
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(contentLength));
    read(content, "content");
    add(std::move(name), std::move(content));
  }
}

}  // namespace

bool FileVersionControl::IntToBytes(std::int32_t value, std::span<std::uint8_t> buffer) {
  if (buffer.size() < 4) return false;
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) buffer[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
  return true;
}

bool FileVersionControl::BytesToInt(std::span<const std::uint8_t> buffer, std::int32_t& value) {
  if (buffer.size() < 4) return false;
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(buffer[static_cast<std::size_t>(i)]) << (8 * i);
  value = static_cast<std::int32_t>(u);
  return true;
}

void FileVersionControl::AddFile(const std::string& name, Bytes content) {
  if (name.size() > kMaxNameBytes) {
    throw std::invalid_argument("AddFile: the name is " + std::to_string(name.size()) +
                                " UTF-8 bytes long; a pack holds names of at most 256");
  }
  if (content.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::invalid_argument("AddFile: content of 2 GiB or more");
  }
  _Dic[name] = std::move(content);
}

const FileVersionControl::Bytes* FileVersionControl::GetFileBytes(const std::string& name) const {
  const auto it = _Dic.find(name);
  return it == _Dic.end() ? nullptr : &it->second;
}

void FileVersionControl::RemoveFile(const std::string& name) { _Dic.erase(name); }

bool FileVersionControl::WriteToFile(const std::string& path) const {
  // The whole image is built first and written with one call: the 10,000 small entries of a large
  // pack cost one system call, not 40,000.
  std::size_t total = 4;
  for (const auto& [name, content] : _Dic) total += 8 + name.size() + content.size();
  Bytes image(total);
  std::size_t pos = 4;
  for (const auto& [name, content] : _Dic) {
    IntToBytes(static_cast<std::int32_t>(name.size()), std::span(image).subspan(pos));
    std::memcpy(image.data() + pos + 4, name.data(), name.size());
    pos += 4 + name.size();
    IntToBytes(static_cast<std::int32_t>(content.size()), std::span(image).subspan(pos));
    if (!content.empty()) std::memcpy(image.data() + pos + 4, content.data(), content.size());
    pos += 4 + content.size();
  }
  IntToBytes(static_cast<std::int32_t>(_Dic.size()), image);

  // A fresh name beside the target (same file system, so the rename is atomic).
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot create a file beside " + path + ": " + std::strerror(errno));
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  int err = 0;
  while (done < image.size()) {
    const ssize_t w = ::write(fd, image.data() + done, image.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    std::remove(temp.c_str());
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
  }
  return true;
}

bool FileVersionControl::ReadFromFile(const std::string& path) {
  std::unique_ptr<qz::engine::FileStream> stream;
  try {
    stream = std::make_unique<qz::engine::FileStream>(path);
  } catch (const qz::engine::FileMissingError&) {
    return false;
  }
  // One read of the whole file, then the entries from memory: a pack of many small scripts would
  // otherwise cost four system calls per entry.
  const std::int64_t length = stream->Length();
  if (length > std::numeric_limits<int>::max()) throw PackFormatError("malformed script pack: 2 GiB or more");
  Bytes image(static_cast<std::size_t>(length));
  std::size_t done = 0;
  while (done < image.size()) {
    const int n = stream->Read(image, static_cast<int>(done), static_cast<int>(image.size() - done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  stream->Close();
  image.resize(done);
  ReadFromBytes(image);
  return true;
}

bool FileVersionControl::ReadFromNativeBin(const std::string& path) {
  const auto bytes = qz::engine::Resources::LoadText(path);
  if (!bytes) return false;
  return ReadFromBytes(*bytes);
}

bool FileVersionControl::ReadFromStream(qz::engine::Stream& stream) {
  const auto read = [&stream](std::span<std::uint8_t> out, const char* what) {
    std::size_t done = 0;
    while (done < out.size()) {
      const int n = stream.Read(out, static_cast<int>(done), static_cast<int>(out.size() - done));
      if (n <= 0) Malformed(std::string("the input ends inside the ") + what);
      done += static_cast<std::size_t>(n);
    }
  };
  const auto remaining = [&stream]() -> std::uint64_t {
    const std::int64_t left = stream.Length() - stream.Position();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
  };
  ReadEntries(read, remaining, [this](std::string name, Bytes content) { AddFile(name, std::move(content)); },
              &BytesToInt);
  return true;
}

bool FileVersionControl::ReadFromBytes(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 0;
  const auto read = [&](std::span<std::uint8_t> out, const char* what) {
    if (out.size() > bytes.size() - pos) Malformed(std::string("the input ends inside the ") + what);
    if (!out.empty()) std::memcpy(out.data(), bytes.data() + pos, out.size());
    pos += out.size();
  };
  const auto remaining = [&]() -> std::uint64_t { return bytes.size() - pos; };
  ReadEntries(read, remaining, [this](std::string name, Bytes content) { AddFile(name, std::move(content)); },
              &BytesToInt);
  return true;
}
