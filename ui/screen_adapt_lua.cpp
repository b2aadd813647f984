// ScreenAdaptConfig (the static AdapteStyle and the three style constants), ScreenAdapter and
// StretchScreenAdapter for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "ui/screen_adapt_config.h"
#include "ui/screen_adapter.h"
#include "ui/stretch_screen_adapter.h"
#include "ui/ui_lua.h"

void RegisterScreenAdaptLua(qz::lua::Registry& r) {
  using C = ScreenAdaptConfig;
  using qz::engine::Component;
  r.Class<C>("ScreenAdaptConfig")
      .StaticProperty("AdapteStyle", &C::AdapteStyle, &C::SetAdapteStyle)
      .StaticProperty("kScreenNone", [] { return C::kScreenNone; })
      .StaticProperty("kScreenOriginal", [] { return C::kScreenOriginal; })
      .StaticProperty("kScreenStretching", [] { return C::kScreenStretching; });
  r.Class<ScreenAdapter, Component>("ScreenAdapter");
  r.Class<StretchScreenAdapter, Component>("StretchScreenAdapter");
}
