// The interface components' binding set.
#include "ui/ui_lua.h"

// A new piece needs its call here: a host that adds just this function, as the script tests do,
// gets nothing else.
void RegisterUiLua(qz::lua::Registry& r) {
  RegisterUtilsToolLua(r);
  RegisterMeshEffectsLua(r);
  RegisterImagesLua(r);
  RegisterQZFlipCardLua(r);
  RegisterQRCodeLua(r);
  RegisterScreenAdaptLua(r);
  RegisterSmallWidgetsLua(r);
  RegisterTweenComponentsLua(r);
  RegisterReuseTableViewLua(r);
  RegisterPageViewLua(r);
}
