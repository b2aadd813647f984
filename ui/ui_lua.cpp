// The interface components' binding set.
#include "ui/ui_lua.h"

void RegisterUiLua(qz::lua::Registry& r) {
  RegisterUtilsToolLua(r);
  RegisterMeshEffectsLua(r);
  RegisterImagesLua(r);
  RegisterReuseTableViewLua(r);
  RegisterPageViewLua(r);
}
