#include "binding/vm.h"

#include <cstring>

#include "binding/bindings.h"
#include "binding/builtins.h"
#include "binding/byte_array.h"
#include "binding/callable.h"
#include "binding/registry.h"
#include "binding/vm_classes.h"

namespace qz::lua {

namespace {

// An error outside any protected call: turn it into a C++ exception for the C++ caller instead
// of letting Lua abort the process.
int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  throw LuaError(std::string("unprotected Lua error: ") + (msg != nullptr ? msg : "(not a string)"));
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += ';';
    out += p;
  }
  return out;
}

void AppendPackageField(lua_State* L, const char* field, std::string_view pattern) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, field);
  std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  if (!value.empty()) value += ';';
  value.append(pattern);
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, field);
  lua_pop(L, 1);
}

// package.searchers entry for a host searcher. Upvalue 1: the Vm::Searcher.
int SearchModuleImpl(lua_State* L) {
  auto* searcher = static_cast<Vm::Searcher*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string name = luaL_checkstring(L, 1);
  std::optional<std::vector<uint8_t>> bytes = (*searcher)(name);
  if (!bytes) {
    lua_pushfstring(L, "no module '%s' from the host's searcher", name.c_str());
    return 1;
  }
  const char* mode = Vm::From(L).BinaryModulesAllowed() ? "bt" : "t";
  int status = luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), name.c_str(), mode);
  if (status != LUA_OK) {
    std::string msg = "error loading module '" + name + "':\n\t" + lua_tostring(L, -1);
    throw LuaError(msg);
  }
  lua_pushstring(L, name.c_str());  // second argument of the loader
  return 2;
}

// package.searchers entry wrapping one of Lua's file searchers. Upvalue 1: the searcher, upvalue
// 2: the package field it searches ("path" or "cpath"). While that field names no place, it
// finds nothing and says nothing, so a missing module's message lists only places searched.
int SearchWhenPathsGiven(lua_State* L) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, lua_tostring(L, lua_upvalueindex(2)));
  std::size_t n = 0;
  const char* paths = lua_isstring(L, -1) ? lua_tolstring(L, -1, &n) : nullptr;
  const bool none = paths == nullptr || std::string_view(paths, n).find_first_not_of(';') == std::string_view::npos;
  lua_pop(L, 2);
  if (none) return 0;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Walks a dotted path from the globals. Arg 1: the path. Returns the value or nil.
int WalkPath(lua_State* L) {
  size_t n = 0;
  const char* p = luaL_checklstring(L, 1, &n);
  std::string_view path(p, n);
  lua_pushglobaltable(L);
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int t = lua_type(L, -1);
    if (part.empty() || (t != LUA_TTABLE && t != LUA_TUSERDATA)) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushlstring(L, part.data(), part.size());
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return 1;
    start = dot + 1;
  }
}

}  // namespace

Vm::Vm() : classes_(std::make_unique<Classes>()) { owner_ = std::this_thread::get_id(); }

Vm::~Vm() { Close(); }

std::shared_ptr<Vm> Vm::Create() {
  std::shared_ptr<Vm> vm(new Vm());
  vm->Open();
  return vm;
}

Vm& Vm::From(lua_State* L) { return **static_cast<Vm**>(lua_getextraspace(L)); }

void Vm::Open() {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw LuaError("cannot create a Lua state: out of memory");
  *static_cast<Vm**>(lua_getextraspace(L_)) = this;
  lua_atpanic(L_, &Panic);
  luaL_openlibs(L_);

  // Explicit search paths: nothing from the working folder, nothing from LUA_PATH.
  lua_getglobal(L_, "package");
  std::string path = Join(Builtins::Paths());
  std::string cpath = Join(Builtins::CPaths());
  lua_pushlstring(L_, path.data(), path.size());
  lua_setfield(L_, -2, "path");
  lua_pushlstring(L_, cpath.data(), cpath.size());
  lua_setfield(L_, -2, "cpath");
  // Lua's searchers after preload: the Lua file searcher, then the two C ones.
  lua_getfield(L_, -1, "searchers");
  const char* const searched[] = {"path", "cpath", "cpath"};
  for (int i = 0; i < 3; ++i) {
    lua_rawgeti(L_, -1, i + 2);
    lua_pushstring(L_, searched[i]);
    lua_pushcclosure(L_, &SearchWhenPathsGiven, 2);
    lua_rawseti(L_, -2, i + 2);
  }
  lua_pop(L_, 2);

  lua_newtable(L_);
  lua_newtable(L_);
  lua_pushliteral(L_, "v");
  lua_setfield(L_, -2, "__mode");
  lua_setmetatable(L_, -2);
  classes_->cache = luaL_ref(L_, LUA_REGISTRYINDEX);

  lua_newtable(L_);
  lua_setglobal(L_, "CS");

  detail::NamespaceTable(*this, "System").Push(L_);
  detail::OpenByteArray(L_);
  lua_setfield(L_, -2, "Bytes");
  lua_pop(L_, 1);

  for (const auto& [name, open] : Builtins::Modules()) RegisterBuiltin(name, open);
  Registry registry(*this);
  for (Bindings::Set set : Bindings::All()) set(registry);
}

void Vm::Close() {
  if (L_ == nullptr || closing_) return;
  // Finalizers may drop the last refs, and with them the last owners of this Vm: stay alive
  // until the state is gone (empty when called from the destructor).
  std::shared_ptr<Vm> self = weak_from_this().lock();
  closing_ = true;
  lua_close(L_);
  L_ = nullptr;
  closing_ = false;
  std::lock_guard lock(unref_mutex_);
  pending_unrefs_.clear();
}

void Vm::ReleaseRef(int ref) {
  if (IsOwnerThread()) {
    if (L_ != nullptr && !closing_) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    return;
  }
  std::lock_guard lock(unref_mutex_);
  pending_unrefs_.push_back(ref);
}

void Vm::DrainUnrefs() {
  std::vector<int> refs;
  {
    std::lock_guard lock(unref_mutex_);
    refs.swap(pending_unrefs_);
  }
  for (int ref : refs) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}

std::size_t Vm::PendingUnrefs() const {
  std::lock_guard lock(unref_mutex_);
  return pending_unrefs_.size();
}

void Vm::Tick() {
  detail::UsableState(this);
  DrainUnrefs();
  lua_gc(L_, LUA_GCSTEP, 0);
}

LuaFunction Vm::LoadBuffer(std::string_view bytes, std::string_view chunkname, std::string_view mode) {
  lua_State* L = detail::UsableState(this);
  detail::StackGuard guard(L);
  std::string name(chunkname);
  std::string m(mode);
  int status = luaL_loadbufferx(L, bytes.data(), bytes.size(), name.c_str(), m.c_str());
  if (status != LUA_OK) {
    const char* msg = lua_tostring(L, -1);
    throw LuaError(msg != nullptr ? msg : "cannot load chunk");
  }
  return LuaFunction(LuaRef::FromStack(L, -1));
}

LuaFunction Vm::LoadBuffer(std::span<const uint8_t> bytes, std::string_view chunkname, std::string_view mode) {
  return LoadBuffer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), chunkname, mode);
}

void Vm::DoString(std::string_view code, std::string_view chunkname, std::string_view mode) {
  LoadBuffer(code, chunkname, mode).Call();
}

std::optional<LuaRef> Vm::Global(std::string_view dotted_path) {
  lua_State* L = detail::UsableState(this);
  detail::StackGuard guard(L);
  int msgh = detail::PushTraceback(L);
  lua_pushcfunction(L, &WalkPath);
  lua_pushlstring(L, dotted_path.data(), dotted_path.size());
  detail::ProtectedCall(L, 1, 1, msgh);
  if (lua_isnil(L, -1)) return std::nullopt;
  return LuaRef::FromStack(L, -1);
}

std::optional<LuaTable> Vm::GlobalTable(std::string_view dotted_path) {
  auto r = Global(dotted_path);
  if (!r || !r->IsTable()) return std::nullopt;
  return LuaTable(std::move(*r));
}

std::optional<LuaFunction> Vm::GlobalFunction(std::string_view dotted_path) {
  auto r = Global(dotted_path);
  if (!r || !r->IsFunction()) return std::nullopt;
  return LuaFunction(std::move(*r));
}

LuaTable Vm::Globals() {
  lua_State* L = detail::UsableState(this);
  detail::StackGuard guard(L);
  lua_pushglobaltable(L);
  return LuaTable(LuaRef::FromStack(L, -1));
}

LuaTable Vm::NewTable() {
  lua_State* L = detail::UsableState(this);
  detail::StackGuard guard(L);
  lua_newtable(L);
  return LuaTable(LuaRef::FromStack(L, -1));
}

void Vm::RegisterBuiltin(const std::string& name, lua_CFunction open) {
  detail::StackGuard guard(L_);
  luaL_getsubtable(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L_, open);
  lua_setfield(L_, -2, name.c_str());
}

void Vm::AddSearcher(Searcher searcher) {
  lua_State* L = detail::UsableState(this);
  detail::StackGuard guard(L);
  searchers_.push_back(std::make_unique<Searcher>(std::move(searcher)));
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  int list = lua_gettop(L);
  // After preload (1) and the host searchers added before this one.
  auto pos = static_cast<lua_Integer>(1 + searchers_.size());
  auto n = static_cast<lua_Integer>(lua_rawlen(L, list));
  for (lua_Integer i = n; i >= pos; --i) {
    lua_rawgeti(L, list, i);
    lua_rawseti(L, list, i + 1);
  }
  lua_pushlightuserdata(L, searchers_.back().get());
  lua_pushcclosure(L, &Protected<&SearchModuleImpl>, 1);
  lua_rawseti(L, list, pos);
}

void Vm::AddPath(std::string_view pattern) {
  detail::StackGuard guard(detail::UsableState(this));
  AppendPackageField(L_, "path", pattern);
}

void Vm::AddCPath(std::string_view pattern) {
  detail::StackGuard guard(detail::UsableState(this));
  AppendPackageField(L_, "cpath", pattern);
}

}  // namespace qz::lua
