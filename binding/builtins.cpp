#include "binding/builtins.h"

#include <mutex>

#include "binding/bindings.h"

namespace qz::lua {

namespace {

struct Lists {
  std::mutex mutex;  // guards every list below
  std::vector<std::pair<std::string, lua_CFunction>> modules;
  std::vector<std::string> paths;
  std::vector<std::string> cpaths;
  std::vector<Bindings::Set> sets;
};

Lists& Global() {
  static Lists lists;
  return lists;
}

}  // namespace

void Builtins::Add(std::string name, lua_CFunction open) {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  for (auto& m : g.modules) {
    if (m.first == name) {
      m.second = open;
      return;
    }
  }
  g.modules.emplace_back(std::move(name), open);
}

namespace {
void AddOnce(std::vector<std::string>& list, std::string pattern) {
  for (const auto& existing : list) {
    if (existing == pattern) return;
  }
  list.push_back(std::move(pattern));
}
}  // namespace

void Builtins::AddPath(std::string pattern) {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  AddOnce(g.paths, std::move(pattern));
}

void Builtins::AddCPath(std::string pattern) {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  AddOnce(g.cpaths, std::move(pattern));
}

std::vector<std::pair<std::string, lua_CFunction>> Builtins::Modules() {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  return g.modules;
}

std::vector<std::string> Builtins::Paths() {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  return g.paths;
}

std::vector<std::string> Builtins::CPaths() {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  return g.cpaths;
}

void Bindings::Add(Set set) {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  for (Set s : g.sets) {
    if (s == set) return;
  }
  g.sets.push_back(set);
}

std::vector<Bindings::Set> Bindings::All() {
  auto& g = Global();
  std::lock_guard lock(g.mutex);
  return g.sets;
}

}  // namespace qz::lua
