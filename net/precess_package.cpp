#include "net/precess_package.h"

#include <algorithm>

namespace Common {
namespace {

using Members = std::vector<std::shared_ptr<const PrecessPackage::Member>>;

bool SameMember(const std::shared_ptr<const PrecessPackage::Member>& a,
                const std::shared_ptr<const PrecessPackage::Member>& b) {
  return a == b || a->Same(*b);
}

}  // namespace

PrecessPackage::PrecessPackage(std::shared_ptr<const Member> member) {
  if (member) members_.push_back(std::move(member));
}

void PrecessPackage::operator()(const IProtocolPtr& package) const {
  for (const auto& m : members_) m->Invoke(package);
}

PrecessPackage PrecessPackage::Combine(const PrecessPackage& a, const PrecessPackage& b) {
  PrecessPackage r = a;
  r.members_.insert(r.members_.end(), b.members_.begin(), b.members_.end());
  return r;
}

PrecessPackage PrecessPackage::Remove(const PrecessPackage& from, const PrecessPackage& what) {
  const Members& f = from.members_;
  const Members& w = what.members_;
  if (w.empty() || w.size() > f.size()) return from;
  for (std::size_t start = f.size() - w.size() + 1; start-- > 0;) {
    if (std::equal(w.begin(), w.end(), f.begin() + static_cast<std::ptrdiff_t>(start), SameMember)) {
      PrecessPackage r;
      r.members_.reserve(f.size() - w.size());
      r.members_.insert(r.members_.end(), f.begin(), f.begin() + static_cast<std::ptrdiff_t>(start));
      r.members_.insert(r.members_.end(), f.begin() + static_cast<std::ptrdiff_t>(start + w.size()), f.end());
      return r;
    }
  }
  return from;
}

bool operator==(const PrecessPackage& a, const PrecessPackage& b) {
  return std::equal(a.members_.begin(), a.members_.end(), b.members_.begin(), b.members_.end(), SameMember);
}

}  // namespace Common
