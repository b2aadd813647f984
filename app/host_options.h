// Command line of qzhost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz::app {

// The slowest frame rate qzhost runs: one frame in 1,000 seconds.
constexpr double kMinFps = 0.001;

struct HostOptions {
  std::string appFolder;                 // empty: none
  std::string bootFile;                  // --boot
  std::optional<std::int64_t> frames;    // --frames
  std::optional<double> seconds;         // --seconds: finite, above 0
  double fps = 60.0;                     // --fps: finite, at least kMinFps
  std::string dataFolder;                // --data
  std::string logLevel;                  // --log-level (log, warning, error, exception, assert)
  std::vector<std::string> messages;     // --message, each sent once the host is alive
  bool strict = false;                   // --strict
  int screenWidth = 1920;                // --screen WxH
  int screenHeight = 1080;
  std::string inputFile;                 // --input FILE.json (app/input_script.h)
  std::string screenshotFile;            // --screenshot FILE.png: the screen picture as PNG
  std::optional<std::int64_t> screenshotFrame;  // --screenshot-frame N: after frame N, else after the run
  bool help = false;
};

// Throws std::invalid_argument with a message fit for the user.
HostOptions ParseHostOptions(const std::vector<std::string>& args);

const char* HostUsage();

}  // namespace qz::app
