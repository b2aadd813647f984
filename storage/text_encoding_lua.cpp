// System.Text.Encoding for scripts: the codecs that the cipher and hash helpers take.
#include "binding/registry.h"
#include "storage/storage_prefs_lua.h"
#include "storage/text_encoding.h"

namespace {

using Tools::TextEncoding;
using Ptr = std::shared_ptr<TextEncoding>;

// Codecs are immutable; the binder holds them as plain shared objects.
Ptr Share(std::shared_ptr<const TextEncoding> e) { return std::const_pointer_cast<TextEncoding>(std::move(e)); }

}  // namespace

void RegisterTextEncodingLua(qz::lua::Registry& r) {
  r.Namespace("System.Text")
      .Class<TextEncoding>("Encoding")
      .StaticProperty("UTF8", [] { return Share(TextEncoding::UTF8()); })
      .StaticProperty("Unicode", [] { return Share(TextEncoding::Unicode()); })
      .StaticProperty("BigEndianUnicode", [] { return Share(TextEncoding::BigEndianUnicode()); })
      .StaticProperty("UTF32", [] { return Share(TextEncoding::UTF32()); })
      .StaticProperty("ASCII", [] { return Share(TextEncoding::ASCII()); })
      .StaticProperty("Default", [] { return Share(TextEncoding::UTF8()); })
      .StaticMethod("GetEncoding", qz::lua::overloads([](int codePage) { return Share(TextEncoding::GetEncoding(codePage)); },
                                                      [](const std::string& name) { return Share(TextEncoding::GetEncoding(name)); }))
      .Property("CodePage", [](const TextEncoding& e) { return e.CodePage(); })
      .Property("WebName", [](const TextEncoding& e) { return e.WebName(); })
      .Method("GetBytes", [](const TextEncoding& e, const std::string& text) { return e.GetBytes(text); })
      .Method("GetString", [](const TextEncoding& e, const std::vector<uint8_t>& bytes) { return e.GetString(bytes); });
}
