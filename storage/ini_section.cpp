/*
 * Keeps the keys of one INI section in a map filed under folded names, so "Width" and "WIDTH"
 * reach the same entry. Lookups trim and fold the given name first, and a rename goes through
 * ini::Rename so that the map and the name stay in step.
 */
#include "storage/ini_section.h"

#include <stdexcept>

#include "storage/ini_names.h"
#include "storage/ini_rename.h"
#include "storage/qz_ini_file.h"

namespace Tools {

IniSection::IniSection(const std::shared_ptr<QZIniFile>& file, std::string_view name)
    : m_pIniFile(file), m_sSection(ini::TrimName(name)) {
  if (m_sSection.empty()) throw std::invalid_argument("an INI section needs a name");
}

std::vector<std::shared_ptr<IniKey>> IniSection::Keys() const {
  std::vector<std::shared_ptr<IniKey>> out;
  out.reserve(m_keys.size());
  for (const auto& [name, key] : m_keys) out.push_back(key);
  return out;
}

std::shared_ptr<IniKey> IniSection::AddKey(std::string_view sKey) {
  std::string name = ini::TrimName(sKey);
  if (name.empty()) return nullptr;
  auto& slot = m_keys[ini::FoldName(name)];
  // An existing key is returned as it is, with its value and first spelling.
  if (!slot) slot = std::make_shared<IniKey>(shared_from_this(), name);
  return slot;
}

std::shared_ptr<IniKey> IniSection::GetKey(std::string_view sKey) const {
  auto it = m_keys.find(ini::FoldName(ini::TrimName(sKey)));
  return it == m_keys.end() ? nullptr : it->second;
}

bool IniSection::RemoveKey(std::string_view sKey) { return RemoveKey(GetKey(sKey)); }

bool IniSection::RemoveKey(const std::shared_ptr<IniKey>& Key) {
  if (!Key) return false;
  try {
    auto it = m_keys.find(ini::FoldName(Key->Name()));
    // The entry must be this very object: a removed key that is still held must not delete a newer
    // key of the same name.
    if (it == m_keys.end() || it->second != Key) return false;
    m_keys.erase(it);
    return true;
  } catch (const std::exception& e) {
    ini::Say(e.what());
    return false;
  }
}

bool IniSection::RemoveAllKeys() {
  m_keys.clear();
  return true;
}

bool IniSection::SetName(std::string_view sSection) {
  auto file = m_pIniFile.lock();
  // A section whose document is gone is renamed alone.
  return ini::Rename(file ? &file->m_sections : nullptr, shared_from_this(), m_sSection, sSection);
}

}  // namespace Tools
