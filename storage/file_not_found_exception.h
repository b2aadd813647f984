// The error of a file or folder that does not exist where an operation needs one (whole-file
// reads of bundles, zip sources and archives, the scrambled-bundle stream).
#pragma once

#include <stdexcept>

namespace Tools {

class FileNotFoundException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Tools
