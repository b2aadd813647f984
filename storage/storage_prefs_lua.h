// Script bindings of the preference, cipher, validator, text-encoding and INI classes:
//   Tools.QZDataSave, Tools.QZEnctryptTools, Tools.QZRegularTools, Tools.QZIniFile,
//   Tools.QZIniFile.IniSection, Tools.QZIniFile.IniSection.IniKey, System.Text.Encoding
// (each also under CS.). Add it once with qz::lua::Bindings::Add(&RegisterStoragePrefsLua).
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterStoragePrefsLua(qz::lua::Registry& r);

// The pieces, one per class (each in its <class>_lua.cpp).
void RegisterTextEncodingLua(qz::lua::Registry& r);
void RegisterQZDataSaveLua(qz::lua::Registry& r);
void RegisterQZEnctryptToolsLua(qz::lua::Registry& r);
void RegisterQZRegularToolsLua(qz::lua::Registry& r);
void RegisterQZIniFileLua(qz::lua::Registry& r);
