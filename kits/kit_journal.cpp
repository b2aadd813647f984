/*
 * Keeps a numbered list of calls under one lock and hands out copies, so readers never hold
 * references into it.
 */
#include "kits/kit_journal.h"

#include <utility>

namespace qz::kits {

void KitJournal::Add(std::string op, std::vector<std::string> args) {
  std::lock_guard lock(mutex_);
  // Numbering and appending share the lock, so list order and seq order agree.
  calls_.push_back(KitCall{next_++, std::move(op), std::move(args)});
}

std::vector<KitCall> KitJournal::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<KitCall> KitJournal::Calls(const std::string& op) const {
  std::lock_guard lock(mutex_);
  std::vector<KitCall> out;
  for (const auto& c : calls_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

void KitJournal::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  next_ = 1;
}

}  // namespace qz::kits
