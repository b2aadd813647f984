// Tools::QZSingleton<T>: the lazily created single instance of T, made under a double-checked lock
// (one lock per T) through T's parameterless constructor, which may be private when T befriends
// QZSingleton<T>.
//
// Ownership: the instance is shared. Instance() hands out a std::shared_ptr; DelMe drops the
// singleton's own reference, and the object is freed when the last holder lets go of it (a caller
// still using the old instance is never left dangling). An instance never dropped lives until the
// process exits.
//
// Threads: any. Creation and DelMe hold the per-type lock; the fast path of Instance is one atomic
// load.
#pragma once

#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "foundation/qz_logger.h"

namespace Tools {

namespace detail {
// The text form of an instance: its demangled type name.
std::string TypeText(const std::type_info& type);
}  // namespace detail

template <class T>
class QZSingleton {
 public:
  static std::shared_ptr<T> Instance() {
    if (auto p = g_instance.load(std::memory_order_acquire)) return p;
    std::lock_guard lock(g_instanceLock);
    auto p = g_instance.load(std::memory_order_acquire);
    if (!p) {
      // A throwing constructor leaves the singleton empty and reaches the caller.
      p = std::shared_ptr<T>(new T());
      g_instance.store(p, std::memory_order_release);
      std::cout << "QZSingleton create instance: " << detail::TypeText(typeid(T)) << std::endl;
    }
    return p;
  }

  // Drops the instance (whatever object it is called on); the next Instance makes a new one.
  void DelMe() {
    std::shared_ptr<T> dropped;  // released after the lock
    std::lock_guard lock(g_instanceLock);
    dropped = g_instance.exchange(nullptr, std::memory_order_acq_rel);
    if (dropped) QZLogger::Log("..delet---:" + detail::TypeText(typeid(T)));
  }

 protected:
  QZSingleton() = default;

 private:
  static inline std::atomic<std::shared_ptr<T>> g_instance;
  static inline std::mutex g_instanceLock;  // guards creation and dropping of g_instance
};

}  // namespace Tools
