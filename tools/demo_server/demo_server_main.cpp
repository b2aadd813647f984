// demo-server --port N --port-file F: serves the hall protocol on 127.0.0.1:N (0: any free port),
// writes the bound port to F once it listens, and runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "tools/demo_server/demo_server.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: demo-server [--port N] [--port-file FILE] [--heartbeat-ms MS]\n");
  return 2;
}

bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qz::demo::ServerOptions options;
  options.record = false;
  std::string port_file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    long v = 0;
    if (arg == "--port" && i + 1 < argc) {
      if (!ParseInt(argv[++i], 0, 65535, v)) return Usage();
      options.port = static_cast<uint16_t>(v);
    } else if (arg == "--port-file" && i + 1 < argc) {
      port_file = argv[++i];
    } else if (arg == "--heartbeat-ms" && i + 1 < argc) {
      if (!ParseInt(argv[++i], 0, 3'600'000, v)) return Usage();
      options.heartbeat = qz::demo::Millis(v);
    } else {
      return Usage();
    }
  }

  // Every thread the server starts inherits the blocked signals; this thread takes them with sigwait.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    qz::demo::DemoServer server(options);
    if (!port_file.empty()) {
      std::string tmp = port_file + ".tmp";
      {
        std::ofstream f(tmp, std::ios::trunc);
        f << server.port() << "\n";
        if (!f) throw std::runtime_error("cannot write " + tmp);
      }
      if (std::rename(tmp.c_str(), port_file.c_str()) != 0) throw std::runtime_error("cannot write " + port_file);
    }
    std::fprintf(stderr, "demo-server: listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
    int sig = 0;
    sigwait(&stop_signals, &sig);
    std::fprintf(stderr, "demo-server: stopping (%s)\n", sig == SIGTERM ? "SIGTERM" : "SIGINT");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
