// AssetBundle and its create request for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <lua.hpp>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/file_stream.h"

namespace qz::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Bundle = std::shared_ptr<AssetBundle>;

// Pushes the asset of entry `e` as its own type (text assets as the engine's TextAsset), named as
// every load names it (AssetBundle::AssetName); false when the bundle has been unloaded.
bool PushAsset(lua_State* L, const AssetBundle& b, const AssetBundle::Entry& e) {
  // Tested first because the typed loads give null after an unload, and pushing that null would
  // still return true, so LoadAllAssets would count it as an asset.
  if (b.unloaded()) return false;
  if (e.type == "Texture2D") {
    qz::lua::Push(L, b.LoadTexture(e.name));
  } else if (e.type == "Sprite") {
    qz::lua::Push(L, b.LoadSprite(e.name));
  } else if (e.type == "Shader") {
    qz::lua::Push(L, b.LoadShader(e.name));
  } else if (e.type == "GameObject") {
    qz::lua::Push(L, b.LoadGameObject(e.name));
  } else {
    // TextAsset entries and entries of a type not listed above both come here and reach the script
    // as a TextAsset. A false return leaves the stack untouched, which both callers rely on.
    auto bytes = b.LoadBytes(e.name);
    if (!bytes) return false;
    PushTextAsset(L, AssetBundle::AssetName(e.name), std::move(*bytes));
  }
  return true;
}

// The asset `name`, or nil when there is none (of `typeName`, when given).
int LoadAsset(lua_State* L, const AssetBundle& b, const std::string& name, std::optional<std::string> typeName) {
  // The entry is found by name alone and its stored type compared afterwards, exactly and with
  // regard to case. A Texture2D entry asked for as "Sprite" therefore gives nil.
  auto e = b.Find(name);
  // The conditions stop at the first failure, and a failed PushAsset has pushed nothing, so one
  // value is on the stack whichever way this goes.
  if (!e || (typeName && e->type != *typeName) || !PushAsset(L, b, *e)) lua_pushnil(L);
  return 1;
}

// Turns the top stack value into a reference the bound methods can return. The reference is taken
// before the pop, while the value is still on the stack.
qz::lua::LuaRef Pop(lua_State* L) {
  qz::lua::LuaRef ref = qz::lua::LuaRef::FromStack(L, -1);
  lua_pop(L, 1);
  return ref;
}

// Calls `open` once, before returning, so callers may capture their arguments by reference. A
// failed open becomes an empty stream, which is no bundle, so the script gets a finished request
// with an error instead of a raised one.
std::shared_ptr<AssetBundleCreateRequest> Async(const std::function<std::shared_ptr<Stream>()>& open) {
  std::shared_ptr<Stream> stream;
  try {
    stream = open();
  } catch (const std::exception&) {
    stream = std::make_shared<MemoryStream>(Bytes{});  // the request reports the failure
  }
  return AssetBundleCreateRequest::LoadFromStreamAsync(std::move(stream));
}

}  // namespace

void RegisterAssetBundleLua(qz::lua::Registry& r) {
  r.Class<Shader>("Shader").Property("name", &Shader::name);
  r.Class<GameObjectAsset>("GameObjectAsset")
      .Property("name", [](const GameObjectAsset& g) { return g.name; })
      .Property("json", [](const GameObjectAsset& g) { return g.json; });
  r.Class<AssetBundleCreateRequest, AsyncOperation>("AssetBundleCreateRequest")
      .Property("assetBundle", &AssetBundleCreateRequest::assetBundle)
      .Property("error", [](const AssetBundleCreateRequest& q) -> std::optional<std::string> {
        // An empty error text becomes nil, so a script can test `req.error == nil` for success.
        if (q.error().empty()) return std::nullopt;
        return q.error();
      });
  r.Class<AssetBundle>("AssetBundle")
      .StaticMethod("LoadFromFile", [](const std::string& path) { return AssetBundle::LoadFromFile(path); })
      .StaticMethod("LoadFromMemory", [](Bytes bytes) { return AssetBundle::LoadFromMemory(std::move(bytes)); })
      .StaticMethod("LoadFromStream", [](std::shared_ptr<Stream> s) {
        // A nil stream is a mistake in the call and raises here; the asynchronous form below
        // raises too instead of returning a request.
        if (!s) throw std::invalid_argument("AssetBundle.LoadFromStream: the stream is nil");
        return AssetBundle::LoadFromStream(std::move(s));
      })
      .StaticMethod("LoadFromFileAsync", [](const std::string& path) {
        return Async([&] { return std::make_shared<FileStream>(path); });
      })
      .StaticMethod("LoadFromMemoryAsync", [](Bytes bytes) {
        // Moving out of the captured bytes is fine because Async runs this function a single time.
        return Async([&] { return std::make_shared<MemoryStream>(std::move(bytes)); });
      })
      .StaticMethod("LoadFromStreamAsync", [](std::shared_ptr<Stream> s) {
        if (!s) throw std::invalid_argument("AssetBundle.LoadFromStreamAsync: the stream is nil");
        return AssetBundleCreateRequest::LoadFromStreamAsync(std::move(s));
      })
      .Property("name", &AssetBundle::name)
      .Method("Contains", &AssetBundle::Contains)
      .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
      .Method("LoadAsset", [](lua_State* L, const AssetBundle& b, const std::string& name, std::optional<std::string> typeName) {
        LoadAsset(L, b, name, std::move(typeName));
        return Pop(L);
      })
      .Method("LoadAllAssets", [](lua_State* L, const AssetBundle& b, std::optional<std::string> typeName) {
        // The result table stays on top of the stack between rounds; a pushed asset lies above it,
        // which is why lua_rawseti finds the table at -2.
        lua_newtable(L);
        lua_Integer n = 0;
        for (const auto& name : b.GetAllAssetNames()) {
          auto e = b.Find(name);
          if (!e || (typeName && e->type != *typeName) || !PushAsset(L, b, *e)) continue;
          // Counts and stores in one step and pops the asset. Skipped entries do not advance `n`,
          // so the list has no holes: one texture among four assets gives a list of length 1.
          lua_rawseti(L, -2, ++n);
        }
        return Pop(L);
      })
      .Method("Unload", [](AssetBundle& b, std::optional<bool> all) { b.Unload(all.value_or(false)); });
}

}  // namespace qz::engine
