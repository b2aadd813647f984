/*
 * Reads and writes a bundle: a 12-byte header, an index of names, types, offsets and sizes, then
 * the assets' bytes. LoadFromStream parses and checks the whole index at once but leaves the
 * contents in the stream. The Load methods pick an entry by name, most of them also by type, and
 * ReadEntry fetches its bytes on demand, so the stream has to stay open until Unload. Loads on one
 * bundle move the same stream position and must not overlap. AssetBundleWriter::Build produces the
 * layout the reader expects, and the two must change together.
 */
#include "engine/assets/asset_bundle.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/assets/file_stream.h"

namespace qz::engine {
namespace {

constexpr char kMagic[4] = {'Q', 'Z', 'A', 'B'};
constexpr std::uint32_t kVersion = 1;

// Reads the index from the stream's start; every length is checked against what remains.
class IndexReader {
 public:
  // Offsets in the index count from the start of the stream, so reading begins at 0 wherever the
  // caller left the position.
  explicit IndexReader(Stream& s) : s_(s), length_(s.Length()) { s_.SetPosition(0); }

  // Reads a little-endian number of at most 8 bytes, the size of the buffer. The loop runs from
  // the last byte down: 01 02 gives 2, then 2 * 256 + 1 = 513.
  std::uint64_t U(int bytes) {
    std::uint8_t b[8] = {};
    Need(static_cast<std::uint64_t>(bytes));
    if (s_.Read(std::span<std::uint8_t>(b, 8), 0, bytes) != bytes) Fail("truncated index");
    pos_ += static_cast<std::uint64_t>(bytes);
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
  }
  std::string Text(std::uint64_t n) {
    // Checked before the string is allocated, so a false length cannot ask for more memory than
    // the stream has bytes left.
    Need(n);
    std::string t(static_cast<std::size_t>(n), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(t.data());
    if (n > 0 && s_.Read(std::span<std::uint8_t>(p, t.size()), 0, static_cast<int>(n)) != static_cast<int>(n)) {
      Fail("truncated index");
    }
    pos_ += n;
    return t;
  }
  std::uint64_t length() const { return static_cast<std::uint64_t>(length_); }
  [[noreturn]] static void Fail(const std::string& what) { throw BundleFormatError("not an asset bundle: " + what); }

 private:
  void Need(std::uint64_t n) const {
    // Compares with what remains instead of adding n to pos_, which could overflow. With length
    // 100 and pos_ 90, n = 10 passes and 11 fails; min keeps the subtraction from wrapping.
    if (n > length() - std::min(length(), pos_)) Fail("truncated index");
  }
  Stream& s_;
  std::int64_t length_;
  std::uint64_t pos_ = 0;
};

// tolower is undefined for negative values other than EOF, so the characters go in as unsigned
// char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "ui/Chip.png" gives "Chip" and "a.tar.gz" gives "a.tar". A leading dot does not count as an
// extension, so ".cfg" stays whole.
std::string ShortName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = file.find_last_of('.');
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return file;
}

// The first entry `accept` takes, matching the exact name, else the name without regard to case,
// else the file name without folder and extension.
template <class Accept>
std::optional<AssetBundle::Entry> MatchName(const std::vector<AssetBundle::Entry>& entries, const std::string& name,
                                            Accept accept) {
  // Each pass covers all entries before the next begins, so an exact match late in the index beats
  // a looser one earlier. Among equal names the first accepted entry wins, and one of the wrong
  // type is passed over.
  for (const auto& e : entries) {
    if (e.name == name && accept(e)) return e;
  }
  const std::string low = Lower(name);
  for (const auto& e : entries) {
    if (Lower(e.name) == low && accept(e)) return e;
  }
  // Only the entry's name is shortened, not the requested one: "chip" finds "ui/Chip.png", but
  // "chip.png" does not.
  for (const auto& e : entries) {
    if (Lower(ShortName(e.name)) == low && accept(e)) return e;
  }
  return std::nullopt;
}

// Writes the low byte first, the inverse of IndexReader::U.
void PutU(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
  return LoadFromStream(std::make_shared<MemoryStream>(std::move(bytes)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto b = LoadFromStream(std::make_shared<FileStream>(path));
  // Takes the part after the last slash, so "bundles/ui.ab" is named "ui.ab"; a path without a
  // slash is used whole.
  b->name_ = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromStream(std::shared_ptr<Stream> stream) {
  if (!stream) throw std::invalid_argument("AssetBundle.LoadFromStream: stream is null");
  IndexReader r(*stream);
  if (r.Text(4) != std::string(kMagic, 4)) IndexReader::Fail("no bundle signature");
  if (r.U(4) != kVersion) IndexReader::Fail("unknown version");
  const std::uint64_t count = r.U(4);
  // Each entry takes at least 20 bytes of index.
  if (count > r.length() / 20) IndexReader::Fail("entry count larger than the file");
  auto b = std::make_shared<AssetBundle>();
  // The check above bounds count by the stream's length, so this reservation is bounded too: 200
  // bytes allow at most 10 entries.
  b->entries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    Entry e;
    e.name = r.Text(r.U(2));
    e.type = r.Text(r.U(2));
    e.offset = r.U(8);
    e.size = r.U(8);
    // The size is compared with the room after the offset because offset + size could overflow. In
    // a 100-byte stream, offset 90 with size 10 passes and size 11 fails; an empty asset may sit
    // right at the end.
    if (e.offset > r.length() || e.size > r.length() - e.offset) IndexReader::Fail("asset " + e.name + " out of range");
    b->entries_.push_back(std::move(e));
  }
  b->stream_ = std::move(stream);
  return b;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name).has_value(); }

std::string AssetBundle::AssetName(const std::string& entryName) { return ShortName(entryName); }

// Looks at the index alone, so Find and Contains keep answering after Unload.
std::optional<AssetBundle::Entry> AssetBundle::Find(const std::string& name) const {
  return MatchName(entries_, name, [](const Entry&) { return true; });
}

std::optional<AssetBundle::Entry> AssetBundle::FindTyped(const std::string& name,
                                                         std::initializer_list<const char*> types) const {
  // Without a stream there is nothing to read, so after Unload the typed loads report "not found"
  // and never reach ReadEntry.
  if (!stream_) return std::nullopt;
  return MatchName(entries_, name, [&](const Entry& e) {
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return e.type == t; });
  });
}

// Callers must have checked that stream_ is set. Stream::Read counts in int, hence the size limit.
std::vector<std::uint8_t> AssetBundle::ReadEntry(const Entry& e) const {
  if (e.size > static_cast<std::uint64_t>(INT32_MAX)) throw BundleFormatError("asset " + e.name + " too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(e.size));
  stream_->SetPosition(static_cast<std::int64_t>(e.offset));
  int done = 0;
  while (done < static_cast<int>(e.size)) {
    // A read may deliver less than asked, so the loop goes on from where it stopped; 0 or less
    // before the end means the bytes are missing.
    const int r = stream_->Read(bytes, done, static_cast<int>(e.size) - done);
    if (r <= 0) throw BundleFormatError("asset " + e.name + " is truncated");
    done += r;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::LoadBytes(const std::string& name) const {
  if (!stream_) return std::nullopt;
  std::optional<Entry> e = Find(name);
  if (!e) return std::nullopt;
  return ReadEntry(*e);
}

std::shared_ptr<TextAsset> AssetBundle::LoadTextAsset(const std::string& name) const {
  std::optional<Entry> e = FindTyped(name, {"TextAsset"});
  if (!e) return nullptr;
  // The same text asset Resources hands out, named after the entry's last part.
  return std::make_shared<TextAsset>(ShortName(e->name), ReadEntry(*e));
}

std::shared_ptr<Texture2D> AssetBundle::LoadTexture(const std::string& name) const {
  // A sprite entry holds an encoded image as well, so it can be loaded as a plain texture;
  // LoadSprite does not accept the reverse.
  std::optional<Entry> e = FindTyped(name, {"Texture2D", "Sprite"});
  if (!e) return nullptr;
  auto t = Texture2D::Decode(ReadEntry(*e));
  // A missing entry gives null, but one that is present and cannot be decoded throws, so callers
  // can tell the two apart.
  if (!t) throw BundleFormatError("asset " + e->name + " is not a decodable image");
  t->SetName(ShortName(e->name));
  return t;
}

std::shared_ptr<Sprite> AssetBundle::LoadSprite(const std::string& name) const {
  std::optional<Entry> e = FindTyped(name, {"Sprite"});
  if (!e) return nullptr;
  auto t = Texture2D::Decode(ReadEntry(*e));
  if (!t) throw BundleFormatError("asset " + e->name + " is not a decodable image");
  t->SetName(ShortName(e->name));
  // The rect spans the whole image: a 64 x 32 texture gives {0, 0, 64, 32}.
  auto s = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())}, {0.5f, 0.5f});
  s->SetName(t->name());
  return s;
}

std::shared_ptr<Shader> AssetBundle::LoadShader(const std::string& name) const {
  std::optional<Entry> e = FindTyped(name, {"Shader"});
  if (!e) return nullptr;
  const std::vector<std::uint8_t> bytes = ReadEntry(*e);
  // The asset's bytes hold the shader's name; an empty body names it after the asset.
  std::string shaderName(bytes.begin(), bytes.end());
  if (shaderName.empty()) shaderName = e->name;
  return Shader::Register(shaderName);
}

std::shared_ptr<GameObjectAsset> AssetBundle::LoadGameObject(const std::string& name) const {
  std::optional<Entry> e = FindTyped(name, {"GameObject"});
  if (!e) return nullptr;
  const std::vector<std::uint8_t> bytes = ReadEntry(*e);
  auto g = std::make_shared<GameObjectAsset>();
  g->name = ShortName(e->name);
  // The text is stored as it is, without parsing, so malformed JSON is not noticed here.
  g->json.assign(bytes.begin(), bytes.end());
  return g;
}

// Closes the stream for any other holder of it too. The index stays, and a second call does
// nothing.
void AssetBundle::Unload(bool) {
  if (stream_) stream_->Close();
  stream_.reset();
}

// The load runs to its end inside this call, and the request comes back already completed. A
// failure is kept as text in error_ with bundle_ left null, instead of being thrown to the caller.
std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::LoadFromStreamAsync(std::shared_ptr<Stream> stream) {
  auto req = std::make_shared<AssetBundleCreateRequest>();
  try {
    req->bundle_ = AssetBundle::LoadFromStream(std::move(stream));
  } catch (const std::exception& e) {
    req->error_ = e.what();
  }
  req->Complete();
  return req;
}

AssetBundleWriter& AssetBundleWriter::Add(std::string name, std::string type, std::vector<std::uint8_t> bytes) {
  // The index stores both lengths in two bytes, so 65535 is the longest that fits.
  if (name.size() > 0xFFFF || type.size() > 0xFFFF) throw std::invalid_argument("asset name or type too long");
  AssetBundle::Entry e;
  e.name = std::move(name);
  e.type = std::move(type);
  // The offset is left for Build, since it depends on the size of the complete index.
  e.size = bytes.size();
  items_.emplace_back(std::move(e), std::move(bytes));
  return *this;
}

AssetBundleWriter& AssetBundleWriter::AddText(std::string name, const std::string& text) {
  return Add(std::move(name), "TextAsset", std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> AssetBundleWriter::Build() const {
  // 12 is signature, version and count at 4 bytes each. An entry "a.txt" of type "TextAsset" adds
  // 2 + 5 + 2 + 9 + 16 = 34, so as the only entry its bytes start at 46.
  std::uint64_t indexSize = 12;
  for (const auto& [e, b] : items_) indexSize += 2 + e.name.size() + 2 + e.type.size() + 16;
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  PutU(out, kVersion, 4);
  PutU(out, items_.size(), 4);
  std::uint64_t offset = indexSize;
  for (const auto& [e, b] : items_) {
    PutU(out, e.name.size(), 2);
    out.insert(out.end(), e.name.begin(), e.name.end());
    PutU(out, e.type.size(), 2);
    out.insert(out.end(), e.type.begin(), e.type.end());
    PutU(out, offset, 8);
    PutU(out, b.size(), 8);
    offset += b.size();
  }
  // The contents must follow in the same order as the index loop, which added up the offsets.
  for (const auto& [e, b] : items_) out.insert(out.end(), b.begin(), b.end());
  return out;
}

void AssetBundleWriter::WriteTo(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so testing the stream afterwards also catches a write that fails
  // only then.
  out.close();
  if (!out) throw std::runtime_error("cannot write bundle " + path);
}

}  // namespace qz::engine
