#include "foundation/qz_singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Tools::detail {

std::string TypeText(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : type.name();
  std::free(name);  // allocated by the demangler with malloc
  return text;
}

}  // namespace Tools::detail
