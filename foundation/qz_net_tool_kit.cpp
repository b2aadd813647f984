#include "foundation/qz_net_tool_kit.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tools {

QZNetToolKit::QZNetToolKit() : cp936_(&TextCodec::Gb2312()) {
  RecordTypeOf<int32_t>();  // scripts may name the integer record type from the start
}

std::shared_ptr<QZNetToolKit> QZNetToolKit::Instance() {
  static const std::shared_ptr<QZNetToolKit> instance = std::make_shared<QZNetToolKit>();
  return instance;
}

bool QZNetToolKit::AssertSize(int32_t DataLength, const RecordType& strcutType) const {
  if (DataLength == strcutType.NativeSize()) return true;
  QZLogger::ErrorInfo("AssertSize mismatch");
  return false;
}

std::optional<std::span<const uint8_t>> QZNetToolKit::RecordAt(std::span<const uint8_t> bytes,
                                                               const RecordType& strcutType) const {
  const auto size = static_cast<size_t>(strcutType.NativeSize());
  if (bytes.size() < size) {
    QZLogger::ErrorInfo("BytesToStruct: too few bytes");
    return std::nullopt;
  }
  return bytes.first(size);
}

std::optional<std::span<const uint8_t>> QZNetToolKit::RecordAt(std::span<const uint8_t> bytes, int32_t start,
                                                               const RecordType& strcutType) const {
  const int32_t size = strcutType.NativeSize();
  if (start < 0 || static_cast<int64_t>(start) + size > static_cast<int64_t>(bytes.size())) {
    qz::engine::Log::Error("bytes Length:" + std::to_string(bytes.size()) + ",strcutType:" + strcutType.Name() +
                           " Struct Size:" + std::to_string(size));
    qz::engine::Log::Error("Not enough bytes for " + strcutType.Name() + ": " + std::to_string(size) +
                           " needed from index " + std::to_string(start) + ", " + std::to_string(bytes.size()) +
                           " given.");
    return std::nullopt;
  }
  return bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(size));
}

bool QZNetToolKit::CheckArrayLength(size_t length, const RecordType& structType) const {
  const auto size = static_cast<size_t>(structType.NativeSize());
  if (size != 0 && length % size == 0) return true;
  qz::engine::Log::Error("[NetToolKit][BytesToStructArray]byte Array length:" + std::to_string(length) +
                         ",struct szie:" + std::to_string(size) + ",struct Type:" + structType.Name());
  return false;
}

std::vector<int32_t> QZNetToolKit::BytesToIntArray(std::span<const uint8_t> data) const {
  auto values = BytesToStructArray<int32_t>(data);
  if (!values) {
    throw std::runtime_error("BytesToIntArray: byte array length " + std::to_string(data.size()) +
                             " is not a multiple of 4");
  }
  return std::move(*values);
}

int32_t QZNetToolKit::BytesToInt(std::span<uint8_t> data) const {
  if (data.size() != 4) {
    QZLogger::ErrorInfo("BytesToInt: length is not 4");
    return -1;
  }
  if constexpr (std::endian::native == std::endian::little) std::reverse(data.begin(), data.end());
  int32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return v;
}

std::vector<uint8_t> QZNetToolKit::SbyteToByte(std::span<const int8_t> sd) {
  std::vector<uint8_t> out(sd.size());
  if (!sd.empty()) std::memcpy(out.data(), sd.data(), sd.size());
  return out;
}

std::vector<int8_t> QZNetToolKit::byteToSbyte(std::span<const uint8_t> mb) {
  std::vector<int8_t> out(mb.size());
  if (!mb.empty()) std::memcpy(out.data(), mb.data(), mb.size());
  return out;
}

std::vector<int8_t> QZNetToolKit::SbyteTrim(std::span<const int8_t> data) {
  const auto end = std::find(data.begin(), data.end(), int8_t{0});
  return std::vector<int8_t>(data.begin(), end);
}

namespace {
std::span<const uint8_t> AsBytes(std::span<const int8_t> s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

std::string QZNetToolKit::SbyteArrayToString(std::span<const int8_t> data) const {
  const auto end = std::find(data.begin(), data.end(), int8_t{0});
  return cp936_->Decode(AsBytes(data.first(static_cast<size_t>(end - data.begin()))));
}

std::string QZNetToolKit::SbyteArrayToString(std::span<const int8_t> data, int encode) const {
  const TextCodec codec = TextCodec::ForCodePage(encode);
  const auto end = std::find(data.begin(), data.end(), int8_t{0});
  return codec.Decode(AsBytes(data.first(static_cast<size_t>(end - data.begin()))));
}

std::string QZNetToolKit::ByteArrayToString(std::span<const uint8_t> data) const { return cp936_->Decode(data); }

std::vector<int8_t> QZNetToolKit::StringToSbyteArray(std::string_view str) const {
  return byteToSbyte(cp936_->Encode(str));
}

namespace {

struct CodeFree {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchFree {
  void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};

}  // namespace

bool QZNetToolKit::IsInteger(std::string_view strIn) {
  if (strIn.empty()) return false;
  // Unicode property N = Nd (decimal digits) + Nl (letter numbers) + No (other numbers).
  static const std::unique_ptr<pcre2_code, CodeFree> numeric = [] {
    int err = 0;
    PCRE2_SIZE at = 0;
    pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"(\A\p{N}+\z)"), PCRE2_ZERO_TERMINATED,
                                  PCRE2_UTF | PCRE2_UCP, &err, &at, nullptr);
    if (c == nullptr) throw std::logic_error("IsInteger: pattern does not compile");
    return std::unique_ptr<pcre2_code, CodeFree>(c);
  }();
  std::unique_ptr<pcre2_match_data, MatchFree> match(pcre2_match_data_create_from_pattern(numeric.get(), nullptr));
  if (!match) throw std::bad_alloc();
  // Malformed UTF-8 is a match error, hence false.
  return pcre2_match(numeric.get(), reinterpret_cast<PCRE2_SPTR>(strIn.data()), strIn.size(), 0, 0, match.get(),
                     nullptr) > 0;
}

std::string QZNetToolKit::SliptString(std::string_view msg) {
  std::string out;
  out.reserve(msg.size() + 8);
  size_t from = 0;
  for (;;) {
    const size_t at = msg.find('@', from);
    out.append(msg.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    out += '\n';
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

void QZNetToolKit::CreateFile(const std::string& path, const std::string& name, std::span<const uint8_t> info,
                              int32_t length) {
  if (length < 0 || static_cast<size_t>(length) > info.size()) {
    throw std::out_of_range("CreateFile: length " + std::to_string(length) + " outside the " +
                            std::to_string(info.size()) + " bytes given");
  }
  const std::string file = path + "//" + name;
  // "x": create exclusively, so an existing file is never replaced, even by a racing writer.
  std::FILE* f = std::fopen(file.c_str(), "wbx");
  if (f == nullptr) {
    if (errno == EEXIST) return;
    throw std::runtime_error("CreateFile: cannot create " + file + ": " + std::strerror(errno));
  }
  const size_t written = length == 0 ? 0 : std::fwrite(info.data(), 1, static_cast<size_t>(length), f);
  const bool closed = std::fclose(f) == 0;
  if (written != static_cast<size_t>(length) || !closed) {
    throw std::runtime_error("CreateFile: cannot write " + file);
  }
}

}  // namespace Tools
