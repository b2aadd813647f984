#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qz::app {
namespace {

using nlohmann::json;

struct Fault {
  std::string what;
};

[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

void ReadNumbers(const json& v, const char* member, std::size_t count, float* out) {
  if (!v.is_array() || v.size() != count) {
    Fail(std::string("\"") + member + "\" must be an array of " + std::to_string(count) + " numbers");
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) Fail(std::string("\"") + member + "\" must be an array of " + std::to_string(count) + " numbers");
    const double d = v[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      Fail(std::string("\"") + member + "\" holds a number out of range");
    }
    out[i] = static_cast<float>(d);
  }
}

}  // namespace

InputScript InputScript::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument("--input " + file + ": cannot read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, file);
}

InputScript InputScript::Parse(const std::string& jsonText, const std::string& source) {
  const std::string prefix = "--input " + source + ": ";
  json doc;
  try {
    doc = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    throw std::invalid_argument(prefix + "not JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array() || doc.size() != 1) {
    throw std::invalid_argument(prefix + "expected an object with one member, an \"events\" array");
  }
  static const char* const kKinds[] = {"press", "move", "release", "key", "acceleration"};
  InputScript script;
  const json& events = doc["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    const json& e = events[i];
    try {
      if (!e.is_object()) Fail("must be an object");
      Event ev;
      if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<std::int64_t>() < 1) {
        Fail("\"frame\" must be a whole number from 1");
      }
      ev.frame = e["frame"].get<std::int64_t>();
      int kinds = 0;
      for (int k = 0; k < 5; ++k) {
        if (e.contains(kKinds[k])) {
          ++kinds;
          ev.kind = static_cast<Kind>(k);
        }
      }
      if (kinds != 1) Fail("needs exactly one of \"press\", \"move\", \"release\", \"key\", \"acceleration\"");
      const char* name = kKinds[static_cast<int>(ev.kind)];
      const bool pointerEvent = ev.kind == Kind::Press || ev.kind == Kind::Move || ev.kind == Kind::Release;
      for (const auto& [member, value] : e.items()) {
        const bool known = member == "frame" || member == name || (pointerEvent && member == "pointer") ||
                           (ev.kind == Kind::Key && member == "down");
        if (!known) Fail("unknown member \"" + member + "\" for a \"" + name + "\" event");
      }
      if (pointerEvent) {
        ReadNumbers(e[name], name, 2, ev.v);
        if (e.contains("pointer")) {
          const json& p = e["pointer"];
          if (!p.is_number_integer() || p.get<std::int64_t>() < 0 || p.get<std::int64_t>() >= qz::engine::Input::kMaxPointers) {
            Fail("\"pointer\" must be a whole number from 0 to " + std::to_string(qz::engine::Input::kMaxPointers - 1));
          }
          ev.pointer = p.get<int>();
        }
      } else if (ev.kind == Kind::Key) {
        if (!e["key"].is_string()) Fail("\"key\" must be a key name such as \"escape\"");
        auto key = qz::engine::KeyFromName(e["key"].get<std::string>());
        if (!key) Fail("unknown key name \"" + e["key"].get<std::string>() + "\"");
        ev.key = *key;
        if (!e.contains("down") || !e["down"].is_boolean()) Fail("a \"key\" event needs \"down\": true or false");
        ev.down = e["down"].get<bool>();
      } else {
        ReadNumbers(e[name], name, 3, ev.v);
      }
      script.events_.push_back(ev);
    } catch (const Fault& f) {
      throw std::invalid_argument(prefix + "events[" + std::to_string(i) + "]: " + f.what);
    }
  }
  std::stable_sort(script.events_.begin(), script.events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

void InputScript::Feed(std::int64_t frame, qz::engine::Input& input) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), frame, [](const Event& e, std::int64_t f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    switch (it->kind) {
      case Kind::Press: input.Press(it->v[0], it->v[1], it->pointer); break;
      case Kind::Move: input.Move(it->v[0], it->v[1], it->pointer); break;
      case Kind::Release: input.Release(it->v[0], it->v[1], it->pointer); break;
      case Kind::Key: input.Key(it->key, it->down); break;
      case Kind::Acceleration: input.Acceleration(it->v[0], it->v[1], it->v[2]); break;
    }
  }
}

}  // namespace qz::app
