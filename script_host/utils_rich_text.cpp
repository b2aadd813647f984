// Utils::TranslateHtmlString: the HTML of the scripts' rich-text editor into the engine's
// rich-text tags. The odd results (closing tags doubled for a style of several properties, the
// ";" pieces of a style kept as text, "color: " matched inside "background-color: ") are the
// texts the scripts were written against, so they stay.
#include "script_host/utils.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "storage/text_encoding.h"

namespace LuaUsage {

namespace {

// A compiled pattern of the conversion: UTF-8 (invalid bytes tolerated), "." stops at a line
// feed, lazy quantifiers as written. The code is immutable, so one copy serves every thread.
class Pattern {
 public:
  explicit Pattern(const char* pattern) {
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> ctx(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    pcre2_set_newline(ctx.get(), PCRE2_NEWLINE_LF);
    int err = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &offset, ctx.get());
    if (code_ == nullptr) throw std::logic_error(std::string("TranslateHtmlString: bad pattern ") + pattern);
  }
  ~Pattern() { pcre2_code_free(code_); }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // Every match replaced by `replacement`, where ${name} inserts a named group's text.
  std::string ReplaceAll(const std::string& text, const char* replacement) const {
    std::string out(text.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
      PCRE2_SIZE length = out.size();
      int rc = pcre2_substitute(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, nullptr,
                                reinterpret_cast<PCRE2_SPTR>(replacement), PCRE2_ZERO_TERMINATED,
                                reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
      if (rc >= 0) {
        out.resize(length);
        return out;
      }
      if (rc != PCRE2_ERROR_NOMEMORY) throw std::runtime_error("TranslateHtmlString: substitution failed");
      out.assign(length, '\0');  // the length needed
    }
    throw std::runtime_error("TranslateHtmlString: substitution failed");
  }

  // The text cut at every match, each match's captured group 1 kept as a piece in its place:
  // text, capture, text, ..., text.
  std::vector<std::string> SplitKeepingCaptures(const std::string& text) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> md(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    std::vector<std::string> pieces;
    PCRE2_SIZE from = 0;
    PCRE2_SIZE pieceStart = 0;
    while (from <= text.size()) {
      int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, md.get(), nullptr);
      if (rc == PCRE2_ERROR_NOMATCH) break;
      if (rc < 0) throw std::runtime_error("TranslateHtmlString: matching failed");
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
      pieces.emplace_back(text, pieceStart, ov[0] - pieceStart);
      if (rc > 1 && ov[2] != PCRE2_UNSET) pieces.emplace_back(text, ov[2], ov[3] - ov[2]);
      pieceStart = ov[1];
      from = ov[1] > ov[0] ? ov[1] : ov[1] + 1;  // the patterns here never match empty
    }
    pieces.emplace_back(text, pieceStart);
    return pieces;
  }

 private:
  pcre2_code* code_ = nullptr;
};

void ReplaceEvery(std::string& text, std::string_view find, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size()) {
    out.append(text, from, at - from);
    out.append(with);
  }
  out.append(text, from);
  text.swap(out);
}

// Cuts at every occurrence of `sep`, keeping empty parts.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string_view::npos; from = at + sep.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The closing text of each code a style pushes.
const char* Closing(int code) {
  switch (code) {
    case 1: return "</size>";
    case 2: return "</color>";
    case 3: return "</color></size>";
    case 4: return "</size></size>";
    default: return "</color></color>";
  }
}

}  // namespace

std::optional<std::string> Utils::TranslateHtmlString(const std::optional<std::string>& content) {
  if (!content || content->empty()) return content;
  static const Pattern kFontSize("font-size: (?<size>.*?)px");
  static const Pattern kColor("color: (?<color>.*?);");
  static const Pattern kColorThenSize("<color=(?<color>.*?)>;<size=(?<size>.*?)>");
  static const Pattern kSpanOpen("<span style=\"(?<style>.*?);\">");

  // Broken UTF-8 reads as U+FFFD, as everywhere else scripts hand text over.
  std::string text = Tools::utf8::Sanitize(*content);
  ReplaceEvery(text, "<p>", "");
  ReplaceEvery(text, "</p>", "\n");
  ReplaceEvery(text, "&nbsp;", "  ");
  ReplaceEvery(text, "<strong>", "<b>");
  ReplaceEvery(text, "</strong>", "</b>");
  text = kFontSize.ReplaceAll(text, "<size=${size}>");
  text = kColor.ReplaceAll(text, "<color=${color}>;");
  text = kColorThenSize.ReplaceAll(text, "<size=${size}>;<color=${color}>");

  std::string out;
  std::vector<int> codes;  // the closing codes of the open spans, innermost last
  for (const std::string& piece : kSpanOpen.SplitKeepingCaptures(text)) {
    if (piece.empty()) continue;
    std::vector<std::string_view> parts = SplitAt(piece, "</span>");
    if (parts.size() >= 2) {
      for (std::size_t i = 0; i < parts.size(); ++i) {
        out.append(parts[i]);
        if (i + 1 == parts.size()) break;
        if (codes.empty()) {
          qz::engine::Log::Error("Try get span type,but it is nil");
          continue;
        }
        out += Closing(codes.back());
        codes.pop_back();
      }
      continue;
    }
    const bool size = piece.find("<size=") != std::string::npos;
    const bool color = piece.find("<color=") != std::string::npos;
    if (!size && !color) {
      out += piece;
      continue;
    }
    std::vector<std::string_view> subs = SplitAt(piece, ";");
    if (subs.size() < 2) {
      codes.push_back(size ? 1 : 2);
      out += piece;
      continue;
    }
    for (std::string_view sub : subs) {
      if (sub.empty()) break;
      codes.push_back(size && color ? 3 : size ? 4 : 5);
      out.append(sub);
    }
  }
  return out;
}

}  // namespace LuaUsage
