#include "app/host_options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/screen.h"

namespace qz::app {

namespace {

const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
  return args[++i];
}

template <class T, class F>
T Number(const std::string& flag, const std::string& text, F convert) {
  std::size_t used = 0;
  T value{};
  try {
    value = convert(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty()) throw std::invalid_argument(flag + ": not a number: " + text);
  return value;
}

// A finite number above 0 (and at least `least`): nan, infinities and values whose frame period
// or deadline cannot be counted are refused, naming the flag.
double Seconds(const std::string& flag, const std::string& text, double least) {
  const double v = Number<double>(flag, text, [](const std::string& s, std::size_t* n) { return std::stod(s, n); });
  if (!std::isfinite(v) || !(v > 0.0) || v < least) {
    std::ostringstream limit;
    limit << flag << ": must be a finite number above 0";
    if (least > 0) limit << ", at least " << least;
    limit << ", got " << text;
    throw std::invalid_argument(limit.str());
  }
  return v;
}

bool EndsWithPng(const std::string& file) {
  if (file.size() < 5) return false;  // a name before the extension
  std::string ext = file.substr(file.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

// "WIDTHxHEIGHT", each side 1..Screen::kMaxSide pixels.
void ParseScreen(const std::string& text, HostOptions& o) {
  const auto bad = [&] {
    return std::invalid_argument("--screen: expected WIDTHxHEIGHT in whole pixels, 1 to " +
                                 std::to_string(qz::engine::Screen::kMaxSide) + " a side (such as 1920x1080), not \"" +
                                 text + "\"");
  };
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) throw bad();
  const auto side = [&](std::size_t from, std::size_t to) {
    int v = 0;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    auto [end, ec] = std::from_chars(first, last, v);
    if (first == last || ec != std::errc() || end != last || v < 1 || v > qz::engine::Screen::kMaxSide) throw bad();
    return v;
  };
  o.screenWidth = side(0, x);
  o.screenHeight = side(x + 1, text.size());
}

}  // namespace

const char* HostUsage() {
  return "usage: qzhost [APP-FOLDER] [--boot FILE.lua] [--frames N] [--seconds S] [--fps F]\n"
         "              [--data DIR] [--log-level LEVEL] [--message TEXT]... [--strict]\n"
         "              [--screen WxH] [--input EVENTS.json]\n"
         "              [--screenshot FILE.png [--screenshot-frame N]]\n";
}

HostOptions ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--boot") {
      o.bootFile = Value(args, i);
    } else if (a == "--frames") {
      o.frames = Number<long long>(a, Value(args, i), [](const std::string& s, std::size_t* n) { return std::stoll(s, n); });
      if (*o.frames <= 0) throw std::invalid_argument("--frames must be positive");
    } else if (a == "--seconds") {
      o.seconds = Seconds(a, Value(args, i), 0.0);
    } else if (a == "--fps") {
      o.fps = Seconds(a, Value(args, i), kMinFps);
    } else if (a == "--data") {
      o.dataFolder = Value(args, i);
    } else if (a == "--log-level") {
      o.logLevel = Value(args, i);
    } else if (a == "--message") {
      o.messages.push_back(Value(args, i));
    } else if (a == "--screen") {
      ParseScreen(Value(args, i), o);
    } else if (a == "--input") {
      o.inputFile = Value(args, i);
    } else if (a == "--screenshot") {
      o.screenshotFile = Value(args, i);
      if (!EndsWithPng(o.screenshotFile)) {
        throw std::invalid_argument("--screenshot: the file must end in .png, got " + o.screenshotFile);
      }
    } else if (a == "--screenshot-frame") {
      o.screenshotFrame =
          Number<long long>(a, Value(args, i), [](const std::string& s, std::size_t* n) { return std::stoll(s, n); });
      if (*o.screenshotFrame <= 0) throw std::invalid_argument("--screenshot-frame must be positive");
    } else if (a == "--strict") {
      o.strict = true;
    } else if (!a.empty() && a[0] == '-') {
      throw std::invalid_argument("unknown flag " + a);
    } else if (o.appFolder.empty()) {
      o.appFolder = a;
    } else {
      throw std::invalid_argument("more than one app folder: " + a);
    }
  }
  if (!o.screenshotFile.empty() && !o.screenshotFrame && !o.frames && o.seconds) {
    throw std::invalid_argument("--screenshot with --seconds needs --screenshot-frame N (or --frames N)");
  }
  if (o.screenshotFrame && o.screenshotFile.empty()) {
    throw std::invalid_argument("--screenshot-frame needs --screenshot FILE.png");
  }
  if (o.screenshotFrame && o.frames && *o.screenshotFrame > *o.frames) {
    throw std::invalid_argument("--screenshot-frame " + std::to_string(*o.screenshotFrame) + " is after the last of --frames " +
                                std::to_string(*o.frames));
  }
  if (!o.help && o.appFolder.empty() && o.bootFile.empty()) {
    throw std::invalid_argument("give an app folder or --boot FILE.lua");
  }
  return o;
}

}  // namespace qz::app
