// qzhost: runs an app folder (scene.json, Resources/, data/) or a boot file in real time.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/host_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qz::app::HostOptions options;
  try {
    options = qz::app::ParseHostOptions(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qzhost: %s\n%s", e.what(), qz::app::HostUsage());
    return qz::app::kExitBadInput;
  }
  if (options.help) {
    std::fputs(qz::app::HostUsage(), stdout);
    return 0;
  }
  try {
    return qz::app::RunHost(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qzhost: %s\n", e.what());
    return 1;
  }
}
