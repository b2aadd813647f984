// Loads INI text into a table of sections and writes that table back out. Load passes the file's
// bytes through decoding, line splitting and three line patterns, then fills the table through
// AddSection and AddKey, the same calls SetKeyValue uses, so loaded data and edits get the same
// name handling. Save walks the table into one byte buffer and hands it to ReplaceFile. All
// lookups and edits share m_sections, keyed by the trimmed, folded section name. The define must
// stand before pcre2.h, which uses it to select the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "storage/qz_ini_file.h"

#include <pcre2.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "storage/ini_names.h"
#include "storage/regex_pattern.h"
#include "storage/text_encoding.h"

namespace Tools {
namespace {

constexpr uint32_t kLineOptions = PCRE2_CASELESS | PCRE2_DOTALL | PCRE2_UCP;

const RegexPattern& CommentLine() {
  // Only a "#" that is the first non-blank character makes a comment, so "a=1 # x" is a key line
  // whose value keeps "# x".
  static const RegexPattern p(R"(^([\s]*#.*))", kLineOptions);
  return p;
}
// A bracketed name of one or more characters; group 1 is the name.
const RegexPattern& SectionLine() {
  // Blanks just inside the brackets stay out of group 1: "[ My Set ]" gives "My Set". The optional
  // tail admits a one-character name, while "[]" does not match because the group needs a
  // character of its own.
  static const RegexPattern p(R"(^[\s]*\[[\s]*([^\[\s](?:.*[^\s\]])?)[\s]*\][\s]*$)", kLineOptions);
  return p;
}
// Split at the first "=": group 1 the key name, group 2 the value. The possessive blank run and
// the look-ahead for "=" keep a long line that is no key line from backtracking without end (the
// plain form is quadratic and runs into the match limit, which would fail the load).
const RegexPattern& KeyLine() {
  // "  a b = c" gives "a b" and " c": blanks around the name are dropped, those after "=" stay in
  // the value. "=c" does not match, since group 1 needs a non-blank character.
  static const RegexPattern p(R"(^\s*+(?=[^=]*+=)([^=]*[^\s=])[^=]*=(.*))", kLineOptions);
  return p;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  // Tested first because opening a directory as a stream can succeed on POSIX systems. The
  // error_code overload does not throw, so a missing path goes on to the open below and its
  // message.
  if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("Access to the path '" + path + "' is denied.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + path + "': " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file '" + path + "'");
  return bytes;
}

// Ends a line at "\n", "\r" or "\r\n", so "a\r\n\nb" gives "a", "" and "b". The views point into
// the caller's text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      out.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

void AppendUtf16(std::vector<uint8_t>& out, std::string_view line) {
  auto bytes = TextEncoding::Unicode()->GetBytes(line);
  out.insert(out.end(), bytes.begin(), bytes.end());
  // The line end is U+000A as two little-endian bytes, low byte first, to match the mark Save
  // writes.
  out.push_back('\n');
  out.push_back(0);
}

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`.
void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path target(path);
  // The temporary file has to share the target's directory because rename cannot cross file
  // systems. For "conf/a.ini" the template is "conf/.a.ini.XXXXXX"; a bare file name uses ".".
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string leaf = target.filename().string();
  leaf.insert(leaf.begin(), '.');
  leaf.append(".XXXXXX");
  std::string tmpl = (dir / leaf).string();
  // mkstemp overwrites the X's in place, so from here on tmpl holds the real name that unlink and
  // rename need.
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(errno));
  auto fail = [&](const char* what) {
    // Saved before close and unlink, either of which may change errno.
    int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw std::runtime_error(std::string(what) + " '" + path + "': " + std::strerror(err));
  };
  // mkstemp creates the file with owner-only access, so the mode of an existing target is carried
  // over; a new file gets 0644.
  struct stat st {};
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  size_t done = 0;
  // write may accept fewer bytes than asked, so the loop resumes at done; an interrupted call is
  // simply retried.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Could not write file");
    }
    done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so the target's name does not come to refer to contents
  // still unwritten.
  if (::fsync(fd) != 0) fail("Could not write file");
  // Handled apart from fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(err));
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    throw std::runtime_error("Could not write file '" + path + "': " + std::strerror(err));
  }
}

}  // namespace

std::vector<std::shared_ptr<IniSection>> QZIniFile::Sections() const {
  std::vector<std::shared_ptr<IniSection>> out;
  out.reserve(m_sections.size());
  for (const auto& [name, section] : m_sections) out.push_back(section);
  return out;
}

void QZIniFile::Load(const std::string& sFileName, bool bMerge) {
  std::string text = TextEncoding::DecodeDetectingBom(ReadWholeFile(sFileName), *TextEncoding::UTF8());
  // Must follow the read and decode above: an exception there leaves the old sections in place.
  if (!bMerge) RemoveAllSections();
  std::shared_ptr<IniSection> current;
  for (std::string_view line : Lines(text)) {
    if (line.empty()) continue;
    // The order of the tests decides ambiguous lines: "#[a]" is a comment, and "[a=b]" is a
    // section named "a=b", not a key.
    if (auto m = CommentLine().Search(line)) {
      ini::Say("Skipping Comment: " + *(*m)[0]);
      continue;
    }
    if (auto m = SectionLine().Search(line)) {
      // A header seen before returns the existing section, so its later keys join the earlier
      // ones, also when merging.
      if (auto section = AddSection(*(*m)[1])) {
        current = section;
        ini::Say("Adding section [" + *(*m)[1] + "]");
      }
      continue;
    }
    if (current) {
      if (auto m = KeyLine().Search(line)) {
        if (auto key = current->AddKey(*(*m)[1])) {
          key->SetValue(*(*m)[2]);
          ini::Say("Adding Key [" + *(*m)[1] + "]=[" + *(*m)[2] + "]");
        }
        continue;
      }
      // Inside a section, a line that fits no pattern becomes a key named by the whole line, with
      // no value set here.
      if (current->AddKey(line)) ini::Say("Adding Key [" + std::string(line) + "]");
      continue;
    }
    ini::Say("Skipping unknown type of data: " + std::string(line));
  }
}

void QZIniFile::Save(const std::string& sFileName) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (const auto& [folded, section] : m_sections) {
    std::string head = "[" + section->Name() + "]";
    ini::Say("Writing Section: " + head);
    AppendUtf16(bytes, head);
    for (const auto& [kf, key] : section->m_keys) {
      const auto& value = key->Value();
      if (!value || !value->empty()) {
        std::string line = key->Name() + "=" + value.value_or("");
        ini::Say("Writing Key: " + line);
        AppendUtf16(bytes, line);
      } else {
        ini::Say("Writing Key: " + key->Name());
        AppendUtf16(bytes, key->Name());
      }
    }
  }
  ReplaceFile(sFileName, bytes);
}

std::shared_ptr<IniSection> QZIniFile::AddSection(std::string_view sSection) {
  std::string name = ini::TrimName(sSection);
  if (name.empty()) return nullptr;
  // operator[] makes an empty slot for a new name. An existing section is returned unchanged, so
  // "[NET]" after "[Net]" still reads "Net".
  auto& slot = m_sections[ini::FoldName(name)];
  if (!slot) slot = std::make_shared<IniSection>(shared_from_this(), name);
  return slot;
}

std::shared_ptr<IniSection> QZIniFile::GetSection(std::string_view sSection) const {
  auto it = m_sections.find(ini::FoldName(ini::TrimName(sSection)));
  return it == m_sections.end() ? nullptr : it->second;
}

bool QZIniFile::RemoveSection(std::string_view sSection) { return RemoveSection(GetSection(sSection)); }

bool QZIniFile::RemoveSection(const std::shared_ptr<IniSection>& Section) {
  if (!Section) return false;
  try {
    auto it = m_sections.find(ini::FoldName(Section->Name()));
    // Compares identity as well as name, so a section already removed cannot erase a newer one
    // filed under the same name.
    if (it == m_sections.end() || it->second != Section) return false;
    m_sections.erase(it);
    return true;
  } catch (const std::exception& e) {
    ini::Say(e.what());
    return false;
  }
}

bool QZIniFile::RemoveAllSections() {
  m_sections.clear();
  return true;
}

// A missing section or key gives an empty string, not an unset optional, so callers cannot tell it
// from a key whose value is empty.
std::optional<std::string> QZIniFile::GetKeyValue(std::string_view sSection, std::string_view sKey) const {
  auto section = GetSection(sSection);
  if (!section) return std::string();
  auto key = section->GetKey(sKey);
  if (!key) return std::string();
  return key->Value();
}

bool QZIniFile::SetKeyValue(std::string_view sSection, std::string_view sKey, std::optional<std::string> sValue) {
  auto section = AddSection(sSection);
  if (!section) return false;
  auto key = section->AddKey(sKey);
  if (!key) return false;
  key->SetValue(std::move(sValue));
  return true;
}

bool QZIniFile::RenameSection(std::string_view sSection, std::string_view sNewSection) {
  auto section = GetSection(sSection);
  // SetName's own result is passed on, so false means either a missing section or a refused name.
  return section ? section->SetName(sNewSection) : false;
}

bool QZIniFile::RenameKey(std::string_view sSection, std::string_view sKey, std::string_view sNewKey) {
  auto section = GetSection(sSection);
  if (!section) return false;
  auto key = section->GetKey(sKey);
  return key ? key->SetName(sNewKey) : false;
}

}  // namespace Tools
