// Tools.QZFlipCard for scripts: setCardPoint and the fields scripts read and write. The texture
// arrays cross by copy: assign a whole table (card.TcardType = {...}); changing an element of a
// table read from the card changes nothing on it.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "ui/qz_flip_card.h"
#include "ui/ui_lua.h"

void RegisterQZFlipCardLua(qz::lua::Registry& r) {
  using Tools::QZFlipCard;
  using T = QZFlipCard;
  r.Namespace("Tools")
      .Class<T, qz::engine::Component>("QZFlipCard")
      .Field("cameraName", &T::cameraName)
      .Field("x_count", &T::x_count)
      .Field("z_count", &T::z_count)
      .Field("is_createMesh", &T::is_createMesh)
      .Field("R", &T::R)
      .Field("speed", &T::speed)
      .Field("TcardType", &T::TcardType)
      .Field("TcardPoint_up", &T::TcardPoint_up)
      .Field("TcardPoint_down", &T::TcardPoint_down)
      .Field("is_screne", &T::is_screne)
      .Method("setCardPoint", &T::setCardPoint);
}
