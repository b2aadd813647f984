/*
 * Gives scripts Resources.Load on top of a process-wide table of resource types.
 * RegisterResourcesLua adds the GameObject and TextAsset entries and the Lua classes, and
 * AddResourceType keeps the table sorted by order. Load walks that table and returns the first
 * value that a type's pusher leaves on the Lua stack.
 */
#include "engine/resources.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/object_templates.h"
#include "engine/scene_object.h"
#include "engine/text_asset.h"

namespace qz::engine {

namespace {

struct ResourceType {
  std::string name;
  int order;
  ResourcePusher push;
};

// Filled at start-up by the libraries' binding sets, read by Resources.Load on the main thread.
std::vector<ResourceType>& Types() {
  static std::vector<ResourceType> types;
  return types;
}

std::optional<qz::lua::LuaRef> Load(lua_State* L, const std::string& path, std::optional<std::string> typeName) {
  bool known = !typeName;
  for (const auto& t : Types()) {
    if (typeName && t.name != *typeName) continue;
    known = true;
    if (t.push(L, path)) {
      // The reference is taken before the pop, because afterwards the stack no longer keeps the
      // value alive for the collector.
      qz::lua::LuaRef ref = qz::lua::LuaRef::FromStack(L, -1);
      lua_pop(L, 1);
      return ref;
    }
  }
  // Separates a misspelt type, which throws, from a known type without such an asset, which
  // returns nothing. Without a type name known starts true, so *typeName is not read here.
  if (!known) throw std::invalid_argument("Resources.Load: no resource type named \"" + *typeName + "\"");
  return std::nullopt;
}

}  // namespace

void AddResourceType(std::string typeName, int order, ResourcePusher push) {
  auto& types = Types();
  // A name registered again replaces its entry, so repeated registration leaves no duplicates.
  types.erase(std::remove_if(types.begin(), types.end(), [&](const ResourceType& t) { return t.name == typeName; }), types.end());
  types.push_back({std::move(typeName), order, std::move(push)});
  // Stable, so types of equal order stay in registration order.
  std::stable_sort(types.begin(), types.end(), [](const ResourceType& a, const ResourceType& b) { return a.order < b.order; });
}

void PushTextAsset(lua_State* L, std::string name, std::vector<std::uint8_t> bytes) {
  qz::lua::Push(L, std::make_shared<TextAsset>(std::move(name), std::move(bytes)));
}

void RegisterResourcesLua(qz::lua::Registry& r) {
  AddResourceType("GameObject", 0, [](lua_State* L, const std::string& path) {
    ObjectHandle t = ObjectTemplates::Load(path);
    if (!t) return false;
    qz::lua::Push(L, t);
    return true;
  });
  AddResourceType("TextAsset", 100, [](lua_State* L, const std::string& path) {
    auto t = TextAsset::Load(path);
    if (!t) return false;
    qz::lua::Push(L, t);
    return true;
  });
  r.Class<TextAsset>("TextAsset")
      .Property("name", &TextAsset::name)
      .Property("text", &TextAsset::text)
      .Property("bytes", &TextAsset::bytes);
  r.Class<Resources>("Resources").StaticMethod("Load", &Load);
}

}  // namespace qz::engine
