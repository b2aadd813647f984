/*
 * Walks the text once and gives each line its range of stream entries; an empty text, or one
 * ending in a break, still yields a last line with no characters.
 */
#include "ui/line.h"

#include "storage/text_encoding.h"

std::vector<TextLineInfo> BuildLines(std::string_view text) {
  std::vector<TextLineInfo> lines;
  int start = 0;
  int count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = Tools::utf8::Next(text, pos);
    if (cp == U'\n') {
      lines.push_back({Line(start, count + 1), count});
      // The break's own quad is skipped too: in "ab\ncde" the second line starts at 6 * 3 = 18.
      start += 6 * (count + 1);
      count = 0;
    } else {
      ++count;
    }
  }
  lines.push_back({Line(start, count), count});
  return lines;
}
