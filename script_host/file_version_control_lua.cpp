// FileVersionControl for scripts: FileVersionControl() makes an empty pack. GetFileBytes gives a
// copy of the content (a Lua string), nil when absent.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/assets/stream.h"
#include "script_host/file_version_control.h"
#include "script_host/script_utils_lua.h"
#include "storage/asset_bundle_stream.h"

namespace LuaUsage {

void RegisterFileVersionControlLua(qz::lua::Registry& r) {
  using F = FileVersionControl;
  using Bytes = std::vector<std::uint8_t>;
  r.Class<F>("FileVersionControl")
      .Constructor<>()
      .Method("AddFile", [](F& p, const std::string& name, Bytes content) { p.AddFile(name, std::move(content)); })
      .Method("GetFileBytes",
              [](const F& p, const std::string& name) -> std::optional<Bytes> {
                const Bytes* b = p.GetFileBytes(name);
                if (b == nullptr) return std::nullopt;
                return *b;
              })
      .Method("RemoveFile", &F::RemoveFile)
      .Method("Clean", &F::Clean)
      .Method("WriteToFile", &F::WriteToFile)
      .Method("ReadFromFile", &F::ReadFromFile)
      .Method("ReadFromNativeBin", &F::ReadFromNativeBin)
      .Method("ReadFromStream", qz::lua::overloads([](F& p, qz::engine::Stream& s) { return p.ReadFromStream(s); },
                                                   [](F& p, AssetBundleStream& s) { return p.ReadFromStream(s); }));
}

}  // namespace LuaUsage
