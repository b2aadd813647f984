// QZIniFile: an in-memory INI document: sections in square brackets, keys with or without a
// value, "#" comment lines (dropped on load). Saved as UTF-16LE with a byte-order mark.
//
// Contract:
// - Sections and keys are looked up ignoring letter case; a name keeps the case with which it was
//   first added or last renamed. The tables keep no file order (they enumerate by name).
// - Load detects a byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE), else reads UTF-8. A key
//   line splits at its first "=" (so "a=b=c" is key "a" with value "b=c"); a section name may be one
//   character ("[a]"). The document changes only after the file was read: a load that fails (missing
//   or unreadable file) throws std::runtime_error and leaves the document as it was.
// - Save writes a temporary file beside the target and renames it over the target: a failed save
//   throws std::runtime_error and leaves the old file as it was.
// - Load and Save write their diagnostic lines to standard output.
// - The document must be owned by a std::shared_ptr (its sections refer back to it). Main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ini_section.h"

namespace Tools {

class QZIniFile : public std::enable_shared_from_this<QZIniFile> {
 public:
  using IniSection = Tools::IniSection;

  QZIniFile() = default;

  std::vector<std::shared_ptr<IniSection>> Sections() const;

  void Load(const std::string& sFileName) { Load(sFileName, false); }
  void Load(const std::string& sFileName, bool bMerge);
  void Save(const std::string& sFileName);

  // The section of the trimmed name, created empty when missing; null for an empty name.
  std::shared_ptr<IniSection> AddSection(std::string_view sSection);
  std::shared_ptr<IniSection> GetSection(std::string_view sSection) const;
  bool RemoveSection(std::string_view sSection);
  // False for no section, or a section that is not this document's entry under its name.
  bool RemoveSection(const std::shared_ptr<IniSection>& Section);
  bool RemoveAllSections();

  // The key's value (nothing for a key without value); "" when the section or key is missing.
  std::optional<std::string> GetKeyValue(std::string_view sSection, std::string_view sKey) const;
  // False when the section or key name is empty after trimming.
  bool SetKeyValue(std::string_view sSection, std::string_view sKey, std::optional<std::string> sValue);
  bool RenameSection(std::string_view sSection, std::string_view sNewSection);
  bool RenameKey(std::string_view sSection, std::string_view sKey, std::string_view sNewKey);

 private:
  friend class Tools::IniSection;
  std::map<std::string, std::shared_ptr<IniSection>> m_sections;  // by folded name
};

}  // namespace Tools
