// Tools::QZXmlHelper: turns objects into XML text or files and back (pugixml underneath).
//
// A class takes part by describing its XML mapping in a static member:
//
//   struct Player {
//     std::string Name;
//     int Level = 0;
//     std::vector<std::string> Tags;
//     static void DescribeXml(Tools::XmlMap<Player>& m) {
//       m.Type("Player").Field("Name", &Player::Name).Field("Level", &Player::Level).Field("Tags", &Player::Tags);
//     }
//   };
//
// The XML of an object is one element named after its type with one child element per field, in
// the order described. Field types: std::string, bool, the integer types, float, double,
// std::optional of any of these (an empty optional writes nothing), another described class
// (nested element) and std::vector of any of these (one child per item, named after the item's
// type: "string", "int", "boolean", "float", "double", "long", ... or the described type name).
// Reading ignores elements it does not know and leaves fields without an element at their default;
// a root of another name or a value that does not parse is an error. Text is read as UTF-8 unless a
// byte-order mark names another form (the declaration's encoding is not taken), and blanks are
// kept, so a string of blanks reads back as written.
//
// Text forms: declaration `<?xml version="1.0" encoding="utf-8"?>`; the schema namespaces, when
// written, are xmlns:xsi and xmlns:xsd on the root. Errors are std::runtime_error.
//
// Threads: any; no shared state.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Tools {

template <class T>
class XmlMap;

namespace xml_detail {

template <class T, class = void>
struct IsDescribed : std::false_type {};
template <class T>
struct IsDescribed<T, std::void_t<decltype(T::DescribeXml(std::declval<XmlMap<T>&>()))>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void Fail(const std::string& what);
std::string FormatDouble(double v, bool single);
double ParseDouble(const std::string& text, const char* field);
bool ParseBool(const std::string& text, const char* field);
std::string ElementText(const pugi::xml_node& elem);

// Saves `doc` as UTF-8 text: with the declaration, a byte-order mark, indentation as asked.
std::string Save(const pugi::xml_document& doc, bool declaration, bool bom, bool indent);
// Parses text (a byte-order mark honoured) and returns its root element, checked to be `type`.
pugi::xml_node ParseRoot(pugi::xml_document& doc, const std::string& text, const std::string& type);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
void AddSchemaNamespaces(pugi::xml_node root);

template <class F>
std::string ItemName();

template <class F>
void WriteValue(pugi::xml_node elem, const F& v);
template <class F>
void ReadValue(const pugi::xml_node& elem, F& v, const char* field);

template <class F>
std::string ItemName() {
  if constexpr (std::is_same_v<F, std::string>) return "string";
  else if constexpr (std::is_same_v<F, bool>) return "boolean";
  else if constexpr (std::is_same_v<F, float>) return "float";
  else if constexpr (std::is_same_v<F, double>) return "double";
  else if constexpr (std::is_same_v<F, int8_t>) return "byte";
  else if constexpr (std::is_same_v<F, uint8_t>) return "unsignedByte";
  else if constexpr (std::is_same_v<F, int16_t>) return "short";
  else if constexpr (std::is_same_v<F, uint16_t>) return "unsignedShort";
  else if constexpr (std::is_same_v<F, int32_t>) return "int";
  else if constexpr (std::is_same_v<F, uint32_t>) return "unsignedInt";
  else if constexpr (std::is_same_v<F, int64_t>) return "long";
  else if constexpr (std::is_same_v<F, uint64_t>) return "unsignedLong";
  else if constexpr (IsDescribed<F>::value) return XmlMap<F>::Get().TypeName();
  else if constexpr (IsVector<F>::value) return "ArrayOf" + ItemName<typename F::value_type>();
  else static_assert(sizeof(F) == 0, "type without an XML form");
}

template <class F>
void WriteValue(pugi::xml_node elem, const F& v) {
  if constexpr (std::is_same_v<F, std::string>) {
    if (!v.empty()) elem.append_child(pugi::node_pcdata).set_value(v.c_str());
  } else if constexpr (std::is_same_v<F, bool>) {
    elem.append_child(pugi::node_pcdata).set_value(v ? "true" : "false");
  } else if constexpr (std::is_floating_point_v<F>) {
    elem.append_child(pugi::node_pcdata).set_value(FormatDouble(v, std::is_same_v<F, float>).c_str());
  } else if constexpr (std::is_integral_v<F>) {
    elem.append_child(pugi::node_pcdata).set_value(std::to_string(v).c_str());
  } else if constexpr (IsDescribed<F>::value) {
    XmlMap<F>::Get().WriteFields(elem, v);
  } else if constexpr (IsVector<F>::value) {
    using I = typename F::value_type;
    for (const I& item : v) {
      if constexpr (IsOptional<I>::value) {
        if (!item) continue;
        WriteValue(elem.append_child(ItemName<typename I::value_type>().c_str()), *item);
      } else {
        WriteValue(elem.append_child(ItemName<I>().c_str()), item);
      }
    }
  } else {
    static_assert(sizeof(F) == 0, "type without an XML form");
  }
}

template <class F>
void ReadValue(const pugi::xml_node& elem, F& v, const char* field) {
  if constexpr (std::is_same_v<F, std::string>) {
    v = ElementText(elem);
  } else if constexpr (std::is_same_v<F, bool>) {
    v = ParseBool(ElementText(elem), field);
  } else if constexpr (std::is_floating_point_v<F>) {
    v = static_cast<F>(ParseDouble(ElementText(elem), field));
  } else if constexpr (std::is_integral_v<F>) {
    const std::string text = ElementText(elem);
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\n' || e[-1] == '\r')) --e;
    if (b < e && *b == '+') ++b;
    F out{};
    auto [p, ec] = std::from_chars(b, e, out);
    if (ec != std::errc() || p != e || b == e) Fail(std::string("invalid integer '") + text + "' in <" + field + ">");
    v = out;
  } else if constexpr (IsDescribed<F>::value) {
    XmlMap<F>::Get().ReadFields(elem, v);
  } else if constexpr (IsVector<F>::value) {
    using I = typename F::value_type;
    v.clear();
    for (pugi::xml_node child = elem.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if constexpr (IsOptional<I>::value) {
        typename I::value_type item{};
        ReadValue(child, item, child.name());
        v.emplace_back(std::move(item));
      } else {
        I item{};
        ReadValue(child, item, child.name());
        v.push_back(std::move(item));
      }
    }
  } else {
    static_assert(sizeof(F) == 0, "type without an XML form");
  }
}

}  // namespace xml_detail

// The XML mapping of T, built once from T::DescribeXml.
template <class T>
class XmlMap {
 public:
  XmlMap& Type(std::string typeName) {
    type_ = std::move(typeName);
    return *this;
  }

  template <class F>
  XmlMap& Field(std::string name, F T::*member) {
    Entry e;
    e.name = std::move(name);
    e.write = [member](pugi::xml_node parent, const T& obj, const std::string& n) {
      const F& v = obj.*member;
      if constexpr (xml_detail::IsOptional<F>::value) {
        if (v) xml_detail::WriteValue(parent.append_child(n.c_str()), *v);
      } else {
        xml_detail::WriteValue(parent.append_child(n.c_str()), v);
      }
    };
    e.read = [member](const pugi::xml_node& elem, T& obj, const std::string& n) {
      F& v = obj.*member;
      if constexpr (xml_detail::IsOptional<F>::value) {
        typename F::value_type inner{};
        xml_detail::ReadValue(elem, inner, n.c_str());
        v = std::move(inner);
      } else {
        xml_detail::ReadValue(elem, v, n.c_str());
      }
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  static const XmlMap& Get() {
    static const XmlMap map = [] {
      XmlMap m;
      T::DescribeXml(m);
      if (m.type_.empty()) throw std::logic_error("XmlMap: DescribeXml gave no type name");
      return m;
    }();
    return map;
  }

  const std::string& TypeName() const { return type_; }

  void WriteFields(pugi::xml_node elem, const T& obj) const {
    for (const Entry& e : entries_) e.write(elem, obj, e.name);
  }
  void ReadFields(const pugi::xml_node& elem, T& obj) const {
    for (const Entry& e : entries_) {
      if (pugi::xml_node child = elem.child(e.name.c_str())) e.read(child, obj, e.name);
    }
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(pugi::xml_node, const T&, const std::string&)> write;
    std::function<void(const pugi::xml_node&, T&, const std::string&)> read;
  };
  std::string type_;
  std::vector<Entry> entries_;
};

class QZXmlHelper {
 public:
  // UTF-8 text without byte-order mark, not indented, no namespace declarations.
  template <class T>
  static std::string XmlSerialize(const T& obj, bool omitXmlDeclaration) {
    pugi::xml_document doc;
    Build(doc, obj, false);
    return xml_detail::Save(doc, !omitXmlDeclaration, false, false);
  }

  template <class T>
  static std::string SerializeToXmlStr(const T& obj, bool omitXmlDeclaration) {
    return XmlSerialize(obj, omitXmlDeclaration);
  }

  // The file `path` (created or overwritten), UTF-8 with a byte-order mark, not indented; the
  // schema namespaces on the root unless `removeDefaultNamespace`.
  template <class T>
  static void XmlSerialize(const std::string& path, const T& obj, bool omitXmlDeclaration,
                           bool removeDefaultNamespace) {
    pugi::xml_document doc;
    Build(doc, obj, !removeDefaultNamespace);
    xml_detail::WriteFileBytes(path, xml_detail::Save(doc, !omitXmlDeclaration, true, false));
  }

  // Writes `item` indented, with declaration and byte-order mark and no namespaces, to `xmlPath`
  // (created or emptied). A failure is handed to QZLogger.LogException; the XML text without
  // declaration is returned in every case.
  template <class T>
  static std::string WriteXML(const T& item, const std::string& xmlPath) {
    try {
      pugi::xml_document doc;
      Build(doc, item, false);
      xml_detail::WriteFileBytes(xmlPath, xml_detail::Save(doc, true, true, true));
    } catch (const std::exception& e) {
      LogException(e);
    }
    return SerializeToXmlStr(item, true);
  }

  template <class T>
  static T ReadXML(const std::string& path) {
    return XmlDeserialize<T>(xml_detail::ReadFileBytes(path));
  }

  template <class T>
  static T XmlDeserialize(const std::string& xmlOfObject) {
    static_assert(std::is_default_constructible_v<T>, "XML objects need a constructor without arguments");
    pugi::xml_document doc;
    const pugi::xml_node root = xml_detail::ParseRoot(doc, xmlOfObject, XmlMap<T>::Get().TypeName());
    T obj{};
    XmlMap<T>::Get().ReadFields(root, obj);
    return obj;
  }

 private:
  template <class T>
  static void Build(pugi::xml_document& doc, const T& obj, bool schemaNamespaces) {
    pugi::xml_node root = doc.append_child(XmlMap<T>::Get().TypeName().c_str());
    if (schemaNamespaces) xml_detail::AddSchemaNamespaces(root);
    XmlMap<T>::Get().WriteFields(root, obj);
  }
  static void LogException(const std::exception& e);
};

}  // namespace Tools
