// LuaUsage.SrciptFile: a script file's name and bytes, as a plain record for the scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace LuaUsage {

struct SrciptFile {
  std::string _FileName;
  std::vector<std::uint8_t> _Content;
};

}  // namespace LuaUsage
