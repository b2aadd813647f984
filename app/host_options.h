// Command line of qzhost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz::app {

struct HostOptions {
  std::string appFolder;                 // empty: none
  std::string bootFile;                  // --boot
  std::optional<std::int64_t> frames;    // --frames
  std::optional<double> seconds;         // --seconds
  double fps = 60.0;                     // --fps
  std::string dataFolder;                // --data
  std::string logLevel;                  // --log-level (log, warning, error, exception, assert)
  std::vector<std::string> messages;     // --message, each sent once the host is alive
  bool strict = false;                   // --strict
  int screenWidth = 1920;                // --screen WxH
  int screenHeight = 1080;
  std::string inputFile;                 // --input FILE.json (app/input_script.h)
  bool help = false;
};

// Throws std::invalid_argument with a message fit for the user.
HostOptions ParseHostOptions(const std::vector<std::string>& args);

const char* HostUsage();

}  // namespace qz::app
