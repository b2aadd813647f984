/*
 * Creates INI keys and renames them through ini::Rename, which also moves their entry in the
 * section's table.
 */
#include "storage/ini_key.h"

#include <stdexcept>

#include "storage/ini_names.h"
#include "storage/ini_rename.h"
#include "storage/ini_section.h"

namespace Tools {

IniKey::IniKey(const std::shared_ptr<IniSection>& section, std::string_view name)
    : m_section(section), m_sKey(ini::TrimName(name)) {
  if (m_sKey.empty()) throw std::invalid_argument("an INI key needs a name");
}

bool IniKey::SetName(std::string_view sKey) {
  // Without a living section the table is null and only the key's own name changes.
  auto section = m_section.lock();
  return ini::Rename(section ? &section->m_keys : nullptr, shared_from_this(), m_sKey, sKey);
}

}  // namespace Tools
