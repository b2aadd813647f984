// Names of INI sections and keys: trimmed of Unicode white space, compared ignoring letter case
// (simple Unicode case mapping, the same on every device).
#pragma once

#include <string>
#include <string_view>

namespace Tools::ini {

std::string TrimName(std::string_view name);
// The form under which a name is filed: equal for names that differ only in letter case.
std::string FoldName(std::string_view name);
// Writes one diagnostic line to standard output.
void Say(std::string_view line);

}  // namespace Tools::ini
