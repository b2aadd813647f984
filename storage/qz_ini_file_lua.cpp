// Tools.QZIniFile with its nested Tools.QZIniFile.IniSection and Tools.QZIniFile.IniSection.IniKey.
// A key without value reads as nil.
#include "binding/registry.h"
#include "storage/qz_ini_file.h"
#include "storage/storage_prefs_lua.h"

// Exposes the document, its sections and their keys to Lua as three classes, each registered under
// the name of the one that holds it. The lambdas forward to the C++ methods and keep no state;
// they also pin down one signature each, which the overloaded Load, RemoveSection and RemoveKey
// need. Nothing here catches exceptions, so a failed Load or Save leaves its lambda as a
// std::runtime_error. Sections and keys travel as shared pointers, so an object a script holds
// stays valid after it is removed from its document.
void RegisterQZIniFileLua(qz::lua::Registry& r) {
  using Tools::IniKey;
  using Tools::IniSection;
  using Tools::QZIniFile;
  using Text = const std::string&;
  using Value = std::optional<std::string>;
  using SectionPtr = std::shared_ptr<IniSection>;
  using KeyPtr = std::shared_ptr<IniKey>;

  r.Namespace("Tools")
      .Class<QZIniFile>("QZIniFile")
      .Constructor<>()
      .Property("Sections", [](const QZIniFile& f) { return f.Sections(); })
      .Method("Load", qz::lua::overloads([](QZIniFile& f, Text path) { f.Load(path); },
                                         [](QZIniFile& f, Text path, bool merge) { f.Load(path, merge); }))
      .Method("Save", [](QZIniFile& f, Text path) { f.Save(path); })
      .Method("AddSection", [](QZIniFile& f, Text name) { return f.AddSection(name); })
      .Method("GetSection", [](const QZIniFile& f, Text name) { return f.GetSection(name); })
      .Method("RemoveSection", qz::lua::overloads([](QZIniFile& f, Text name) { return f.RemoveSection(name); },
                                                  [](QZIniFile& f, SectionPtr s) { return f.RemoveSection(s); }))
      .Method("RemoveAllSections", [](QZIniFile& f) { return f.RemoveAllSections(); })
      .Method("GetKeyValue", [](const QZIniFile& f, Text s, Text k) { return f.GetKeyValue(s, k); })
      .Method("SetKeyValue", [](QZIniFile& f, Text s, Text k, Value v) { return f.SetKeyValue(s, k, std::move(v)); })
      .Method("RenameSection", [](QZIniFile& f, Text s, Text n) { return f.RenameSection(s, n); })
      .Method("RenameKey", [](QZIniFile& f, Text s, Text k, Text n) { return f.RenameKey(s, k, n); });

  // The constructor takes the owning document and a name, the same pair AddSection passes. Name
  // has a getter only; renaming goes through SetName, whose result tells the script whether it
  // took effect. RemoveKey accepts a name or a key object.
  r.Namespace("Tools.QZIniFile")
      .Class<IniSection>("IniSection")
      .Constructor<std::shared_ptr<QZIniFile>, std::string>()
      .Property("Name", [](const IniSection& s) { return s.Name(); })
      .Method("GetName", [](const IniSection& s) { return s.GetName(); })
      .Property("Keys", [](const IniSection& s) { return s.Keys(); })
      .Method("AddKey", [](IniSection& s, Text k) { return s.AddKey(k); })
      .Method("GetKey", [](const IniSection& s, Text k) { return s.GetKey(k); })
      .Method("RemoveKey", qz::lua::overloads([](IniSection& s, Text k) { return s.RemoveKey(k); },
                                              [](IniSection& s, KeyPtr k) { return s.RemoveKey(k); }))
      .Method("RemoveAllKeys", [](IniSection& s) { return s.RemoveAllKeys(); })
      .Method("SetName", [](IniSection& s, Text n) { return s.SetName(n); });

  // Value is the one property here with a setter, and it forwards to the same SetValue call as the
  // method. Both take an optional, so a key can be given no value at all, which differs from an
  // empty string.
  r.Namespace("Tools.QZIniFile.IniSection")
      .Class<IniKey>("IniKey")
      .Constructor<std::shared_ptr<IniSection>, std::string>()
      .Property("Name", [](const IniKey& k) { return k.Name(); })
      .Method("GetName", [](const IniKey& k) { return k.GetName(); })
      .Property("Value", [](const IniKey& k) { return k.Value(); }, [](IniKey& k, Value v) { k.SetValue(std::move(v)); })
      .Method("GetValue", [](const IniKey& k) { return k.GetValue(); })
      .Method("SetValue", [](IniKey& k, Value v) { k.SetValue(std::move(v)); })
      .Method("SetName", [](IniKey& k, Text n) { return k.SetName(n); });
}
