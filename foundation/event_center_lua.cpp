#include "foundation/event_center.h"

#include <optional>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "binding/registry.h"
#include "foundation/event_receiver.h"
#include "foundation/foundation_lua.h"

namespace {

using EventHandleModel::EventCenter;
using EventHandleModel::EventHandle;
using EventHandleModel::EventKind;
using EventHandleModel::EventReceiver;
using EventHandleModel::IEvent;
using EventHandleModel::ScriptEventType;
using qz::lua::LuaFunction;
using qz::lua::LuaTable;

EventKind Kind(lua_Integer eventType) { return EventKind(static_cast<ScriptEventType>(eventType)); }

// An event implemented by a script table: EventType is read as an interface property, ToSring and
// DestroySelf are called by name.
class ScriptEvent final : public IEvent {
 public:
  explicit ScriptEvent(LuaTable table) : table_(std::move(table)) {}
  EventKind EventType() const override { return Kind(table_.GetProperty<lua_Integer>("EventType")); }
  std::string ToSring() const override { return table_.CallMethod<std::string>("ToSring"); }
  void DestroySelf() override { table_.CallMethod("DestroySelf"); }
  const LuaTable& table() const { return table_; }

 private:
  LuaTable table_;
};

std::shared_ptr<IEvent> FromScript(const LuaTable& table) {
  if (table.IsNil()) return nullptr;
  return std::make_shared<ScriptEvent>(table);
}

// A script function as a handler: the same function is the same handler; a script event reaches
// it as its own table.
EventHandle Handler(const LuaFunction& fn) {
  if (fn.IsNil()) return nullptr;
  return EventHandle(
      [fn](const std::shared_ptr<IEvent>& evt) {
        if (const auto* s = dynamic_cast<const ScriptEvent*>(evt.get())) {
          fn.Call(s->table());
        } else {
          fn.Call(evt);
        }
      },
      fn.Identity());
}

}  // namespace

void RegisterEventCenterLua(qz::lua::Registry& r) {
  r.Namespace("EventHandleModel")
      .Class<IEvent>("IEvent")
      .Property("EventType", [](const IEvent& e) { return static_cast<lua_Integer>(e.EventType().Value()); })
      .Method("ToSring", &IEvent::ToSring)
      .Method("DestroySelf", &IEvent::DestroySelf);

  r.Namespace("EventHandleModel")
      .Class<EventReceiver, IEvent>("EventReceiver")
      .Constructor<>()
      .Method("AddHandler", [](EventReceiver& self, LuaFunction handle) { return self.AddHandler(Handler(handle)); })
      .Method("RemoveHandler", [](EventReceiver& self, LuaFunction handle) { return self.RemoveHandler(Handler(handle)); })
      .Method("BoardcastEvent", qz::lua::overloads(
                                    [](EventReceiver& self, LuaTable evt) { self.BoardcastEvent(FromScript(evt)); },
                                    [](EventReceiver& self, std::shared_ptr<IEvent> evt) { self.BoardcastEvent(evt); }))
      .Method("Clear", &EventReceiver::Clear)
      .Property(
          "EventType",
          [](const EventReceiver& e) -> std::optional<lua_Integer> {
            if (const auto& type = e.EventTypeIfSet()) return static_cast<lua_Integer>(type->Value());
            return std::nullopt;  // never set
          },
          [](EventReceiver& e, lua_Integer t) { e.SetEventType(Kind(t)); })
      .Method("ToSring", &EventReceiver::ToSring)
      .Method("DestroySelf", &EventReceiver::DestroySelf);

  r.Namespace("EventHandleModel")
      .Class<EventCenter, qz::engine::Component>("EventCenter")
      .StaticProperty("Instance", [] { return EventCenter::Instance(); })
      .StaticProperty("Alive", &EventCenter::Alive)
      .StaticMethod("DestroyInstance", &EventCenter::DestroyInstance)
      .Method("AddEventListener",
              [](EventCenter& c, lua_Integer eventType, LuaFunction eventHandle, bool isPermanently) {
                return c.AddEventListener(Kind(eventType), Handler(eventHandle), isPermanently);
              })
      .Method("AddEventListenerPermanently",
              [](EventCenter& c, lua_Integer eventType, LuaFunction eventHandle) {
                return c.AddEventListenerPermanently(Kind(eventType), Handler(eventHandle));
              })
      .Method("RemoveEventListener",
              [](EventCenter& c, lua_Integer eventType, LuaFunction eventHandle) {
                return c.RemoveEventListener(Kind(eventType), Handler(eventHandle));
              })
      .Method("RemoveEventListenerPermanently",
              [](EventCenter& c, lua_Integer eventType, LuaFunction eventHandle) {
                return c.RemoveEventListenerPermanently(Kind(eventType), Handler(eventHandle));
              })
      .Method("TriggerEvent", qz::lua::overloads(
                                  [](EventCenter& c, LuaTable evt) { c.TriggerEvent(FromScript(evt)); },
                                  [](EventCenter& c, std::shared_ptr<IEvent> evt) { c.TriggerEvent(std::move(evt)); }))
      .Method("BoardCastEvent", qz::lua::overloads(
                                    [](EventCenter& c) { c.BoardCastEvent(); },
                                    [](EventCenter& c, LuaTable evt) { c.BoardCastEvent(FromScript(evt)); },
                                    [](EventCenter& c, std::shared_ptr<IEvent> evt) { c.BoardCastEvent(evt); }))
      .Method("ProcessAndFilter", &EventCenter::ProcessAndFilter)
      .Method("Clear", &EventCenter::Clear)
      .Method("ClearData", &EventCenter::ClearData)
      .Method("ClearPermanently", &EventCenter::ClearPermanently)
      .Method("ClearAll", &EventCenter::ClearAll)
      .Method("DestroySelf", &EventCenter::DestroySelf)
      .Method("Update", &EventCenter::Update);
}
