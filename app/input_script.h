// qzhost --input FILE.json: input events by frame number, fed to the engine's input queue.
//
//   {"events": [
//     {"frame": 1, "press": [960, 540]},                  // pointer 0 unless "pointer": 0..9
//     {"frame": 2, "move": [980, 540], "pointer": 0},
//     {"frame": 3, "release": [990, 540]},
//     {"frame": 4, "key": "escape", "down": true},        // key names as Input.GetKey takes them
//     {"frame": 5, "key": "escape", "down": false},
//     {"frame": 6, "acceleration": [0, 0, -1]}
//   ]}
//
// "frame" is the frame number (Time.frameCount, 1 for the first frame); an event is applied in that
// frame's input phase, before pending starts and updates, so the scripts see it in that frame.
// Events of one frame keep their order in the file. Coordinates are screen pixels, origin
// bottom-left. Anything else (an unknown member, a missing or extra value, a frame below 1) is
// refused as a whole with the event's index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/key_code.h"

namespace qz::app {

class InputScript {
 public:
  // Throw std::invalid_argument("--input <source>: ...") naming the event and the fault.
  static InputScript Load(const std::string& file);
  static InputScript Parse(const std::string& jsonText, const std::string& source);

  // Queues the events of `frame` on `input`, in file order.
  void Feed(std::int64_t frame, qz::engine::Input& input) const;
  std::size_t size() const { return events_.size(); }

 private:
  enum class Kind { Press, Move, Release, Key, Acceleration };
  struct Event {
    std::int64_t frame = 0;
    Kind kind = Kind::Press;
    float v[3] = {0.0f, 0.0f, 0.0f};
    int pointer = 0;
    qz::engine::KeyCode key = qz::engine::KeyCode::None;
    bool down = false;
  };
  std::vector<Event> events_;  // by frame, then file order
};

}  // namespace qz::app
