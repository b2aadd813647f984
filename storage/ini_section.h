// IniSection: one section of an INI document, a table of keys looked up ignoring letter case.
// Script-facing as QZIniFile.IniSection.
//
// The section refers to its document weakly (the document owns its sections). Keys() is a snapshot
// of the table's keys in its own order (by name, ignoring case). Main thread (scripts).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ini_key.h"

namespace Tools {

class QZIniFile;

class IniSection : public std::enable_shared_from_this<IniSection> {
 public:
  using IniKey = Tools::IniKey;

  // Registers nothing. The name is trimmed; an empty name throws std::invalid_argument.
  IniSection(const std::shared_ptr<QZIniFile>& file, std::string_view name);

  const std::string& Name() const { return m_sSection; }
  const std::string& GetName() const { return m_sSection; }
  std::vector<std::shared_ptr<IniKey>> Keys() const;

  // The key of the trimmed name, created without value when missing; null for an empty name.
  std::shared_ptr<IniKey> AddKey(std::string_view sKey);
  std::shared_ptr<IniKey> GetKey(std::string_view sKey) const;
  bool RemoveKey(std::string_view sKey);
  // False for no key, or a key that is not this section's entry under its name.
  bool RemoveKey(const std::shared_ptr<IniKey>& Key);
  bool RemoveAllKeys();
  // Renames within the document, with the rules of IniKey::SetName.
  bool SetName(std::string_view sSection);

  std::shared_ptr<QZIniFile> File() const { return m_pIniFile.lock(); }

 private:
  friend class Tools::IniKey;
  friend class QZIniFile;

  std::weak_ptr<QZIniFile> m_pIniFile;
  std::string m_sSection;
  std::map<std::string, std::shared_ptr<IniKey>> m_keys;  // by folded name
};

}  // namespace Tools
