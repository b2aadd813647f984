// Tools.QZFileTools for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "storage/qz_file_tools.h"
#include "storage/storage_files_lua.h"

namespace {

using qz::engine::Sprite;
using qz::lua::LuaRef;
using Tools::QZFileTools;
using ScriptSpriteCallback = qz::lua::Delegate<void(std::shared_ptr<Sprite>, LuaRef)>;
using Bytes = std::span<const std::uint8_t>;

// The script's extParam travels as the C++ callback's any and comes back to the script as it was.
QZFileTools::SpriteCallback Wrap(ScriptSpriteCallback callback) {
  if (!callback) return {};
  return [callback = std::move(callback)](std::shared_ptr<Sprite> sprite, std::any ext) {
    const LuaRef* param = std::any_cast<LuaRef>(&ext);
    callback(std::move(sprite), param != nullptr ? *param : LuaRef());
  };
}

}  // namespace

void RegisterQZFileToolsLua(qz::lua::Registry& r) {
  r.Namespace("Tools")
      .Class<QZFileTools, qz::engine::Component>("QZFileTools")
      .StaticProperty("instance", &QZFileTools::instance)
      .StaticMethod("ReadFile", [](const std::string& path) { return QZFileTools::ReadFile(path); })
      .StaticMethod("WriteFile", [](const std::string& path, Bytes data) { QZFileTools::WriteFile(path, data); })
      .StaticMethod("DelFile", [](const std::string& path) { return QZFileTools::DelFile(path); })
      .StaticMethod("IsFileInUse", [](const std::string& fileName) { return QZFileTools::IsFileInUse(fileName); })
      .Method("SaveLocalData", [](QZFileTools& t, const std::string& path, Bytes data) { t.SaveLocalData(path, data); })
      .Method("LoadSprite",
              [](QZFileTools& t, const std::string& localPath, const std::string& url, ScriptSpriteCallback callback,
                 LuaRef extParam) { return t.LoadSprite(localPath, url, Wrap(std::move(callback)), std::any(extParam)); })
      .Method("StartLoadSprite", [](QZFileTools& t, const std::string& localPath, const std::string& url,
                                    ScriptSpriteCallback callback, LuaRef extParam) {
        t.StartLoadSprite(localPath, url, Wrap(std::move(callback)), std::any(extParam));
      });
}
