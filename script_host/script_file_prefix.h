// What the stand-alone Lua interpreter skips at the start of a script file before it loads it: a
// UTF-8 byte-order mark, then a first line that starts with "#" (such as "#!/usr/bin/env lua").
// The line's end is kept, so the script's lines keep their numbers in error messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace LuaUsage {

// Drops the mark and the "#" line from the text that starts at `offset`, in place; changes
// nothing when neither is there.
void SkipScriptFilePrefix(std::string& text, std::size_t offset = 0);
void SkipScriptFilePrefix(std::vector<std::uint8_t>& bytes, std::size_t offset = 0);

}  // namespace LuaUsage
