// QZFake.Notifications: the notification manager's fake for scripts. It drives the fake manager
// woken last (AddManager makes one); every call but AddManager and HasManager raises
// "no notification manager" when there is none.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <stdexcept>
#include <string>

#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "kits/kit_fakes_lua.h"
#include "kits/notifications/fake_game_notifications_manager.h"

namespace qz::kits {

namespace {

// Has no data: it only gives the binding a type to hang the static methods on.
struct FakeNotificationsLua {};

// Looked up anew on every call, so scripts follow the manager woken last and no reference outlives
// the call. The exception surfaces in the script as an error with this text.
FakeGameNotificationsManager& Manager() {
  auto h = FakeGameNotificationsManager::Current();
  if (!h) throw std::runtime_error("no notification manager");
  return *h;
}

}  // namespace

// Deliver and Expire take an optional second argument: left out, it means false, and the event is
// raised on the calling thread; true raises it on the kit thread. Their result tells the script
// whether the id was pending.
void RegisterFakeNotificationsLua(qz::lua::Registry& r) {
  using qz::engine::Engine;
  r.Namespace("QZFake")
      .Class<FakeNotificationsLua>("Notifications")
      // Finds or creates the scene object and adds a fake manager to it.
      .StaticMethod("AddManager",
                    [](const std::string& objectName) {
                      // An object already in the scene is reused, so a script can put the manager
                      // beside components that are there. The new component's Awake makes it the
                      // current manager.
                      auto go = Engine::Get().Find(objectName);
                      if (!go) go = Engine::Get().CreateObject(objectName);
                      go->AddComponent<FakeGameNotificationsManager>();
                    })
      .StaticMethod("HasManager", [] { return static_cast<bool>(FakeGameNotificationsManager::Current()); })
      .StaticMethod("SetCreateReturnsNull", [](bool b) { Manager().createReturnsNull = b; })
      .StaticMethod("SetAssignNoId", [](bool b) { Manager().assignNoId = b; })
      .StaticMethod("SetThrowOnInitialize", [](bool b) { Manager().throwOnInitialize = b; })
      .StaticMethod("Deliver", [](int id, std::optional<bool> thread) { return Manager().Deliver(id, thread.value_or(false)); })
      .StaticMethod("Expire", [](int id, std::optional<bool> thread) { return Manager().Expire(id, thread.value_or(false)); })
      .StaticMethod("Pending",
                    [](lua_State* L) {
                      auto& vm = qz::lua::Vm::From(L);
                      auto list = vm.NewTable();
                      lua_Integer i = 1;
                      // Pending returns a copy of the list, which the loop keeps alive; the
                      // records in it are still shared with the manager.
                      for (const auto& p : Manager().Pending()) {
                        const auto& n = *p->Notification;
                        auto t = vm.NewTable();
                        // Unset optional fields are left out, so the script reads nil: a
                        // notification scheduled under SetAssignNoId(true) with no id of its own
                        // has no `id` key. Texts are set even when empty.
                        if (n.Id) t.Set("id", static_cast<lua_Integer>(*n.Id));
                        t.Set("title", n.Title);
                        t.Set("body", n.Body);
                        t.Set("group", n.Group);
                        if (n.DeliveryTime) t.Set("delivery", FormatLocalDateTime(*n.DeliveryTime));
                        if (n.BadgeNumber) t.Set("badge", static_cast<lua_Integer>(*n.BadgeNumber));
                        // The index is only the position in the list. With ids 1, 2, 3 and 2
                        // cancelled, Pending()[2].id is 3, so pass the id, not the index, to
                        // Deliver or Expire.
                        list.Set(i++, t);
                      }
                      return list;
                    })
      .StaticMethod("Channels",
                    [](lua_State* L) {
                      auto& vm = qz::lua::Vm::From(L);
                      auto list = vm.NewTable();
                      lua_Integer i = 1;
                      // Unlike Pending, this reads the manager's own vector by reference, so
                      // nothing in the loop may call Initialize.
                      for (const auto& c : Manager().channels()) {
                        // Only the texts are given here; the flags, style, privacy and pattern can
                        // be read from the "Initialize" entry in Calls().
                        auto t = vm.NewTable();
                        t.Set("id", c.id);
                        t.Set("name", c.name);
                        t.Set("description", c.description);
                        list.Set(i++, t);
                      }
                      return list;
                    })
      .StaticMethod("Calls", [](lua_State* L) { return JournalTable(L, Manager().journal().Calls()); });
}

}  // namespace qz::kits
