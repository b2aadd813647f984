// KitJournal: the calls a fake kit received, in order, with their arguments as texts.
// Threads: any thread (one lock, held only to copy).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qz::kits {

struct KitCall {
  std::uint64_t seq = 0;  // 1, 2, ... per journal since its last Clear
  std::string op;
  std::vector<std::string> args;
};

class KitJournal {
 public:
  void Add(std::string op, std::vector<std::string> args = {});
  std::vector<KitCall> Calls() const;
  // The calls named `op`, in order.
  std::vector<KitCall> Calls(const std::string& op) const;
  void Clear();

 private:
  mutable std::mutex mutex_;  // guards calls_ and next_
  std::vector<KitCall> calls_;
  std::uint64_t next_ = 1;
};

}  // namespace qz::kits
