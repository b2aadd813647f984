// IniKey: one key of an INI section, with a value that may be absent. Script-facing as
// QZIniFile.IniSection.IniKey.
//
// The key refers to its section weakly (the section owns its keys). Main thread (scripts).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tools {

class IniSection;

class IniKey : public std::enable_shared_from_this<IniKey> {
 public:
  // Registers nothing: the key joins no section's table. The name is trimmed; an empty name throws
  // std::invalid_argument.
  IniKey(const std::shared_ptr<IniSection>& section, std::string_view name);

  const std::string& Name() const { return m_sKey; }
  const std::string& GetName() const { return m_sKey; }
  const std::optional<std::string>& Value() const { return m_sValue; }
  const std::optional<std::string>& GetValue() const { return m_sValue; }
  // Stored unchanged (not trimmed); nothing makes the value absent.
  void SetValue(std::optional<std::string> sValue) { m_sValue = std::move(sValue); }

  // Renames the key within its section: false for an empty name or a name that another key of the
  // section has (ignoring case); a change of letter case only is allowed.
  bool SetName(std::string_view sKey);

  std::shared_ptr<IniSection> Section() const { return m_section.lock(); }

 private:
  std::weak_ptr<IniSection> m_section;
  std::string m_sKey;
  std::optional<std::string> m_sValue;
};

}  // namespace Tools
