// Line: a line of a text as its glyph quads lie in the triangle stream (six entries per quad).
// Line and LetterSpacing::Line have the same shape.
//
// BuildLines splits a text at each line feed (code 10). Line 0 starts at stream entry 0, each
// further line right after the previous one; a line followed by a break counts the break's quad.
// Characters are code points, one quad each.
#pragma once

#include <string_view>
#include <vector>

class Line {
 public:
  Line(int startVertexIndex, int length)
      : _startVertexIndex(startVertexIndex),
        _endVertexIndex(startVertexIndex + 6 * length - 1),
        _vertexCount(6 * length) {}

  int StartVertexIndex() const { return _startVertexIndex; }
  int EndVertexIndex() const { return _endVertexIndex; }
  int VertexCount() const { return _vertexCount; }

 private:
  int _startVertexIndex;
  int _endVertexIndex;
  int _vertexCount;
};

struct TextLineInfo {
  Line line;
  int characters;  // on the line, its break not counted
};

std::vector<TextLineInfo> BuildLines(std::string_view text);
