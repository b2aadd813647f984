// The key of the pair table of the handler tables: a main id and an assistant id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Sockets {

class QZMessageID {
 public:
  uint32_t MainID = 0;
  uint32_t AssistantID = 0;

  QZMessageID(uint32_t mainid, uint32_t assistantid) : MainID(mainid), AssistantID(assistantid) {}

  // True exactly when `obj` is present and has the same two ids.
  bool Equals(const QZMessageID* obj) const {
    return obj != nullptr && obj->MainID == MainID && obj->AssistantID == AssistantID;
  }
  // AssistantID + MainID * 100 in wrapping unsigned 32-bit arithmetic, read as signed.
  int32_t GetHashCode() const { return static_cast<int32_t>(AssistantID + MainID * 100u); }
  // "MainID:{0};AssistantID:{1}".
  std::string ToString() const;

  friend bool operator==(const QZMessageID& a, const QZMessageID& b) { return a.Equals(&b); }
};

struct QZMessageIDHash {
  std::size_t operator()(const QZMessageID& id) const noexcept {
    return static_cast<std::size_t>(static_cast<uint32_t>(id.GetHashCode()));
  }
};

}  // namespace Sockets
