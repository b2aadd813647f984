// Vm: the owner of one Lua state.
//
// Shared: refs (lua_ref.h) and delegates keep their Vm alive, so a script function held by C++
// stays callable after its other owners let go. The state is used on the thread that created the
// Vm (the main thread) only; refs may be dropped anywhere, and those dropped on other threads are
// released at the next Tick().
//
// Create() opens the standard libraries, sets package.path and package.cpath explicitly (nothing
// is searched in the working folder; Builtins::AddPath adds search patterns), puts every builtin
// module of builtins.h into package.preload, and applies every binding set of bindings.h.
// Module searchers, in order: package.preload, the searchers of AddSearcher in the order added,
// then Lua's path and cpath searchers.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "binding/lua_error.h"
#include "binding/lua_ref.h"

namespace qz::lua {

class Vm : public std::enable_shared_from_this<Vm>, private detail::VmState {
 public:
  // Module name -> its chunk bytes, or nothing when this searcher does not have it. A throw
  // becomes an error of the script's require.
  using Searcher = std::function<std::optional<std::vector<uint8_t>>(const std::string& module)>;

  static std::shared_ptr<Vm> Create();
  // The Vm that owns L (L may be a coroutine of it). Only for states made by Create().
  static Vm& From(lua_State* L);

  ~Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  // The main state; nullptr after Close().
  lua_State* L() const { return L_; }
  bool IsClosed() const { return L_ == nullptr; }
  // Whether the caller is on the VM's thread.
  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

  // Housekeeping: one incremental GC step, then frees the slots of refs dropped on other threads.
  void Tick();

  // Loads code as chunk `chunkname` in `mode` ("t" text, "b" binary, "bt" both) and runs it.
  // Throws LuaError with the message and a traceback.
  void DoString(std::string_view code, std::string_view chunkname = "chunk", std::string_view mode = "t");
  // Loads bytes as a chunk without running it. Throws LuaError on a syntax error or wrong mode.
  LuaFunction LoadBuffer(std::span<const uint8_t> bytes, std::string_view chunkname, std::string_view mode = "t");
  LuaFunction LoadBuffer(std::string_view bytes, std::string_view chunkname, std::string_view mode = "t");

  // The value at a dotted path from the globals ("Frame.MessageToLua"); nothing when a step is
  // missing, is not indexable, or the value is nil.
  std::optional<LuaRef> Global(std::string_view dotted_path);
  std::optional<LuaTable> GlobalTable(std::string_view dotted_path);        // nothing unless a table
  std::optional<LuaFunction> GlobalFunction(std::string_view dotted_path);  // nothing unless a function
  // Sets a global (one name, no dots).
  template <class V>
  void SetGlobal(std::string_view name, V&& value) {
    Globals().Set(name, std::forward<V>(value));
  }
  LuaTable Globals();
  LuaTable NewTable();

  // package.preload[name] = open, for this VM.
  void RegisterBuiltin(const std::string& name, lua_CFunction open);
  // Adds a module searcher after package.preload and after earlier AddSearcher searchers. The
  // found bytes load as a chunk named after the module, in text mode unless binary modules are
  // allowed.
  void AddSearcher(Searcher searcher);
  // Off by default: a crafted binary chunk is not verified by Lua.
  void SetBinaryModulesAllowed(bool allowed) { binary_modules_ = allowed; }
  bool BinaryModulesAllowed() const { return binary_modules_; }
  // Appends ";pattern" to package.path / package.cpath ("/usr/share/lua/5.4/?.lua").
  void AddPath(std::string_view pattern);
  void AddCPath(std::string_view pattern);

  // Ends the state now: finalizers of bound objects run, refs still held elsewhere become dead
  // (calls through them throw LuaError). Breaks cycles such as a bound object, living in Lua,
  // that holds a delegate of the same VM. The destructor does this when nobody holds the Vm.
  // VM thread only, and never from inside a script call. When the last owner is a ref dropped on
  // another thread, the destructor (and so the close) runs on that thread.
  void Close();

  // Refs dropped on other threads that wait for the next Tick (for tests and diagnostics).
  std::size_t PendingUnrefs() const;

  // Internal: used by refs and the class registry.
  const detail::VmState& state() const { return *this; }
  struct Classes;
  Classes& classes() { return *classes_; }
  void ReleaseRef(int ref);

 private:
  Vm();
  void Open();
  void DrainUnrefs();

  bool closing_ = false;
  bool binary_modules_ = false;
  std::unique_ptr<Classes> classes_;
  std::vector<std::unique_ptr<Searcher>> searchers_;

  mutable std::mutex unref_mutex_;  // guards pending_unrefs_
  std::vector<int> pending_unrefs_;
};

}  // namespace qz::lua
