#include "storage/qz_xml_helper.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "foundation/qz_logger.h"

namespace Tools {
namespace xml_detail {

void Fail(const std::string& what) { throw std::runtime_error("There is an error in the XML document: " + what); }

std::string FormatDouble(double v, bool single) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                  : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

double ParseDouble(const std::string& text, const char* field) {
  const std::string t = Trim(text);
  if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (t == "INF") return std::numeric_limits<double>::infinity();
  if (t == "-INF") return -std::numeric_limits<double>::infinity();
  const char* b = t.data();
  const char* e = b + t.size();
  if (b < e && *b == '+') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) Fail("invalid number '" + text + "' in <" + field + ">");
  return v;
}

bool ParseBool(const std::string& text, const char* field) {
  const std::string t = Trim(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  Fail("invalid boolean '" + text + "' in <" + field + ">");
}

std::string ElementText(const pugi::xml_node& elem) {
  std::string out;
  for (pugi::xml_node c = elem.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  }
  return out;
}

namespace {
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};
}  // namespace

std::string Save(const pugi::xml_document& doc, bool declaration, bool bom, bool indent) {
  StringWriter w;
  if (bom) w.out = "\xEF\xBB\xBF";
  if (declaration) {
    w.out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    if (indent) w.out += "\n";
  }
  unsigned flags = pugi::format_no_declaration;
  flags |= indent ? pugi::format_indent : pugi::format_raw;
  doc.save(w, "  ", flags, pugi::encoding_utf8);
  // Indented output ends in a line break; the text ends with the root's closing tag.
  while (indent && !w.out.empty() && w.out.back() == '\n') w.out.pop_back();
  return w.out;
}

pugi::xml_node ParseRoot(pugi::xml_document& doc, const std::string& text, const std::string& type) {
  // UTF-8 unless a byte-order mark says otherwise: an encoding named by the declaration is not
  // taken. Text of blanks only is kept, so a string of blanks reads back as written.
  const bool utf8 = !(text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
                      text.starts_with(std::string_view("\0\0\xFE\xFF", 4)));
  const pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata,
                      utf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
  if (!r) Fail(std::string(r.description()) + " at offset " + std::to_string(r.offset));
  pugi::xml_node root = doc.document_element();
  if (!root) Fail("no root element");
  if (type != root.name()) Fail("<" + std::string(root.name()) + "> was not expected, <" + type + "> was");
  return root;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return ss.str();
}

void AddSchemaNamespaces(pugi::xml_node root) {
  root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
  root.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");
}

}  // namespace xml_detail

void QZXmlHelper::LogException(const std::exception& e) {
  QZLogger::LogException(e);
  // The facade writes nothing; the engine log keeps a failed write from passing unnoticed.
  qz::engine::Log::Error(std::string("QZXmlHelper.WriteXML: ") + e.what());
}

}  // namespace Tools
