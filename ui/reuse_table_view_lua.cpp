// The recycling list and its stock data source for scripts.
//
// A script table given as DataSourceDelegate serves as the data source: CellCount and CellSize are
// read as fields (called with the table when they are functions), CreateCell(idx),
// ResetCell(go, idx) and OnAttachParent(go, idx) are called on the table; a missing one raises
// "no such function <name>". Reading DataSourceDelegate gives back the table or the
// ReuseDataSources that was set.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "binding/delegate.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "ui/reuse_data_sources.h"
#include "ui/reuse_table_view.h"
#include "ui/ui_lua.h"

namespace {

using qz::engine::ObjectHandle;
using qz::engine::Vector2;
using qz::lua::LuaRef;
using qz::lua::LuaTable;

// The binding's cast of a script table to the data source interface.
class ScriptTableViewDelegate : public ITableViewDelegate {
 public:
  explicit ScriptTableViewDelegate(LuaTable table) : table_(std::move(table)) {}

  std::int64_t CellCount() override { return table_.GetProperty<std::int64_t>("CellCount"); }
  Vector2 CellSize() override { return table_.GetProperty<Vector2>("CellSize"); }
  ObjectHandle CreateCell(int idx) override {
    return table_.CallMethod<std::optional<ObjectHandle>>("CreateCell", idx).value_or(ObjectHandle());
  }
  ObjectHandle ResetCell(ObjectHandle go, int idx) override {
    return table_.CallMethod<std::optional<ObjectHandle>>("ResetCell", go, idx).value_or(ObjectHandle());
  }
  void OnAttachParent(ObjectHandle go, int idx) override { table_.CallMethod("OnAttachParent", go, idx); }

  const LuaTable& table() const { return table_; }

 private:
  LuaTable table_;
};

std::shared_ptr<ITableViewDelegate> SourceOf(const LuaRef& v) {
  if (v.IsNil()) return nullptr;
  if (v.IsTable()) return std::make_shared<ScriptTableViewDelegate>(LuaTable(v));
  if (v.Type() == LUA_TUSERDATA) {
    if (auto s = v.As<std::shared_ptr<ReuseDataSources>>()) return s;
  }
  throw std::invalid_argument("DataSourceDelegate: a ReuseDataSources or a table implementing ITableViewDelegate expected");
}

LuaRef RefOf(const std::shared_ptr<ITableViewDelegate>& source, lua_State* L) {
  if (auto* script = dynamic_cast<ScriptTableViewDelegate*>(source.get())) return script->table();
  if (auto stock = std::dynamic_pointer_cast<ReuseDataSources>(source)) {
    qz::lua::Push(L, stock);
  } else {
    lua_pushnil(L);
  }
  LuaRef ref = LuaRef::FromStack(L, -1);
  lua_pop(L, 1);
  return ref;
}

}  // namespace

void RegisterReuseTableViewLua(qz::lua::Registry& r) {
  using V = ReuseTableView;
  r.Class<V, qz::engine::Component>("ReuseTableView")
      .Method("ResetView", &V::ResetView)
      .Property("DataSourceDelegate", [](const V& v, lua_State* L) { return RefOf(v.DataSourceDelegate(), L); },
                [](V& v, LuaRef source) { v.SetDataSourceDelegate(SourceOf(source)); });

  using S = ReuseDataSources;
  using SubItem = qz::lua::Delegate<void(ObjectHandle, int)>;
  r.Class<S>("ReuseDataSources")
      .StaticMethod("Create", &S::Create)
      .Method("SetItemTemplate",
              [](S& s, std::optional<ObjectHandle> go) { return s.SetItemTemplate(go.value_or(ObjectHandle())); })
      .Method("SetItemTemplatePath", &S::SetItemTemplatePath)
      .Method("SerializedData", &S::SerializedData)
      .Method("ShowAll", &S::ShowAll)
      .Method("SetResetItemLuaFunc",
              [](S& s, const LuaTable& tab, const std::string& funcName) {
                const LuaRef member = tab.Get<LuaRef>(funcName);
                if (member.IsNil()) return s.SetResetItem(tab, nullptr);
                if (!member.IsFunction()) {
                  throw std::invalid_argument("ReuseDataSources/SetResetItemLuaFunc: the member " + funcName +
                                              " is not a function");
                }
                s.SetResetItem(tab, [f = qz::lua::LuaFunction(member)](const LuaTable& target, ObjectHandle go, int id) {
                  f.Call(target, go, id);
                });
              })
      .Method("SetResetSubItemHandler",
              [](S& s, std::optional<SubItem> handler) {
                s.SetResetSubItemHandler(handler && *handler ? S::ResetSubItemHandler(*handler) : nullptr);
              })
      .Property("CellCount", [](S& s) { return s.CellCount(); })
      .Property("CellSize", [](S& s) { return s.CellSize(); })
      .Method("CreateCell", [](S& s, int idx) { return s.CreateCell(idx); })
      .Method("ResetCell", [](S& s, std::optional<ObjectHandle> go, int idx) {
        return s.ResetCell(go.value_or(ObjectHandle()), idx);
      })
      .Method("OnAttachParent", [](S& s, std::optional<ObjectHandle> go, int idx) {
        s.OnAttachParent(go.value_or(ObjectHandle()), idx);
      });
}
