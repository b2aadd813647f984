// Tools.QZDataSave for scripts. Arrays are Lua sequences; a separator is a one-character string;
// a vector is a table with fields x, y and z.
#include <map>
#include <stdexcept>

#include "binding/registry.h"
#include "storage/qz_data_save.h"
#include "storage/storage_prefs_lua.h"

namespace {

using Tools::QZDataSave;
using S = QZDataSave;
using Key = const std::string&;
using Texts = std::vector<std::string>;

// Turns the script's separator text into one code point: "," gives U',', while "" or ",," throws
// std::invalid_argument. The bindings call it while building the arguments, so a refused separator
// leaves the stored array as it was.
char32_t Separator(const std::string& s) { return QZDataSave::SeparatorOf(s); }

// Gives a vector the shape scripts see: (1.5, -2, 0.25) becomes x = 1.5, y = -2, z = 0.25. The
// names must stay equal to those SetVector3 looks up below, or a vector that a script has read
// could not be handed back for saving.
std::map<std::string, float> Table(Tools::Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Reads one field of a script's vector. An empty lookup counts as 0, so a table holding just x = 2
// is saved as (2, 0, 0).
float Component(qz::lua::LuaTable& t, const char* name) {
  auto v = t.Get<std::optional<float>>(name);
  return v.value_or(0.0f);
}

}  // namespace

// Binds through lambdas because the C++ methods have overloads and default arguments, and a member
// pointer carries no default. The shorter form of a getter leaves its default out, so that value
// is stated in the class alone.
void RegisterQZDataSaveLua(qz::lua::Registry& r) {
  // ConfigureInstance is not bound, so scripts use the shared instance with whatever settings the
  // host gave it.
  r.Namespace("Tools")
      .Class<QZDataSave>("QZDataSave")
      .StaticProperty("Instance", &QZDataSave::Instance)
      .Method("SetInt", [](S& s, Key k, int v) { s.SetInt(k, v); })
      .Method("GetInt", qz::lua::overloads([](S& s, Key k) { return s.GetInt(k); },
                                           [](S& s, Key k, int d) { return s.GetInt(k, d); }))
      .Method("SetBool", [](S& s, Key k, bool v) { s.SetBool(k, v); })
      .Method("GetBool", [](S& s, Key k) { return s.GetBool(k); })
      .Method("SetFloat", [](S& s, Key k, float v) { s.SetFloat(k, v); })
      .Method("GetFloat", qz::lua::overloads([](S& s, Key k) { return s.GetFloat(k); },
                                             [](S& s, Key k, float d) { return s.GetFloat(k, d); }))
      .Method("SetString", [](S& s, Key k, const std::string& v) { s.SetString(k, v); })
      .Method("GetString", qz::lua::overloads([](S& s, Key k) { return s.GetString(k); },
                                              [](S& s, Key k, const std::string& d) { return s.GetString(k, d); }))
      .Method("SetIntArray", [](S& s, Key k, const std::vector<int>& v) { s.SetIntArray(k, v); })
      .Method("SetFloatArray", [](S& s, Key k, const std::vector<float>& v) { s.SetFloatArray(k, v); })
      .Method("SetBoolArray", [](S& s, Key k, const std::vector<bool>& v) { s.SetBoolArray(k, v); })
      .Method("SetStringArray",
              qz::lua::overloads([](S& s, Key k, const std::string& sep, const Texts& v) { s.SetStringArray(k, Separator(sep), v); },
                                 [](S& s, Key k, const Texts& v) { s.SetStringArray(k, v); }))
      .Method("GetIntArray", qz::lua::overloads([](S& s, Key k) { return s.GetIntArray(k); },
                                                [](S& s, Key k, int d, int n) { return s.GetIntArray(k, d, n); }))
      .Method("GetFloatArray", qz::lua::overloads([](S& s, Key k) { return s.GetFloatArray(k); },
                                                  [](S& s, Key k, float d, int n) { return s.GetFloatArray(k, d, n); }))
      .Method("GetBoolArray", qz::lua::overloads([](S& s, Key k) { return s.GetBoolArray(k); },
                                                 [](S& s, Key k, bool d, int n) { return s.GetBoolArray(k, d, n); }))
      .Method("GetStringArray",
              qz::lua::overloads([](S& s, Key k) { return s.GetStringArray(k); },
                                 [](S& s, Key k, const std::string& sep) { return s.GetStringArray(k, Separator(sep)); },
                                 [](S& s, Key k, const std::string& d, int n) { return s.GetStringArray(k, d, n); },
                                 [](S& s, Key k, const std::string& sep, const std::string& d, int n) {
                                   // The four forms differ in argument count, and that decides
                                   // what the text after the key means: a separator with two or
                                   // four arguments, the default value with three.
                                   return s.GetStringArray(k, Separator(sep), d, n);
                                 }))
      .Method("SetVector3",
              [](S& s, Key k, qz::lua::LuaTable v) {
                // Vector3 is filled by position, so these lookups must keep the order of its
                // fields.
                s.SetVector3(k, {Component(v, "x"), Component(v, "y"), Component(v, "z")});
              })
      .Method("GetVector3", [](S& s, Key k) { return Table(s.GetVector3(k)); })
      .Method("ClearData", [](S& s, Key k) { s.ClearData(k); });
}
