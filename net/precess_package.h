// The packet handler type: takes one packet, returns nothing.
//
// A PrecessPackage is a list of members called in the order they were added (a multicast
// handler); an empty list is a missing handler. Copies share their members, so a handler added
// to a table and later removed by the same value is recognised. Two members are the same handler
// when Member::Same says so: by default only a member is the same as itself, and members made
// from script functions compare by the function (see net_packet_lua.cpp).
//
// Calling a handler calls every member in order; an exception from one member leaves the call at
// once, so the members after it are not called for that packet.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/i_protocol.h"

namespace Common {

class PrecessPackage {
 public:
  class Member {
   public:
    virtual ~Member() = default;
    virtual void Invoke(const IProtocolPtr& package) const = 0;
    virtual bool Same(const Member& other) const { return this == &other; }
  };

  PrecessPackage() = default;
  // One member that calls `fn`.
  template <class F>
    requires(!std::same_as<std::decay_t<F>, PrecessPackage> &&
             std::invocable<const std::decay_t<F>&, const IProtocolPtr&>)
  PrecessPackage(F&& fn) : members_{std::make_shared<FunctionMember<std::decay_t<F>>>(std::forward<F>(fn))} {}
  // One given member; a null member gives a missing handler.
  explicit PrecessPackage(std::shared_ptr<const Member> member);

  explicit operator bool() const noexcept { return !members_.empty(); }
  std::size_t MemberCount() const noexcept { return members_.size(); }

  void operator()(const IProtocolPtr& package) const;

  // The only member when there is exactly one and it is an M; null otherwise.
  template <class M>
  const M* SoleMember() const {
    return members_.size() == 1 ? dynamic_cast<const M*>(members_.front().get()) : nullptr;
  }

  // `a` followed by the members of `b`.
  static PrecessPackage Combine(const PrecessPackage& a, const PrecessPackage& b);
  // `from` without the last occurrence of the member list of `what` (as one run of members);
  // `from` unchanged when that run does not occur.
  static PrecessPackage Remove(const PrecessPackage& from, const PrecessPackage& what);

  // Same members in the same order.
  friend bool operator==(const PrecessPackage& a, const PrecessPackage& b);

 private:
  template <class F>
  class FunctionMember final : public Member {
   public:
    template <class G>
    explicit FunctionMember(G&& g) : fn_(std::forward<G>(g)) {}
    void Invoke(const IProtocolPtr& package) const override { std::invoke(fn_, package); }

   private:
    F fn_;
  };

  std::vector<std::shared_ptr<const Member>> members_;
};

}  // namespace Common
