// ReuseDataSources: the stock data source of a recycling list. Cells are copies of one template;
// each is filled by a script function that gets the script's table, the cell and the data id shown
// at that place (ids 1..n after SerializedData(n), so list index 0 shows id 1).
//
//   SetItemTemplate(go)          the template and the cell size (its RectTransform's sizeDelta);
//                                false, with an error line, for a missing object or one without a
//                                RectTransform (the template stays as it was)
//   SetItemTemplatePath(path)    the same from the template file <Resources>/<path>.prefab; false,
//                                with an error line, when nothing loads
//   SerializedData(n)            the data ids become 1..n (n <= 0: none, and false); the shown ids
//                                are not touched. More than maxDataCount() ids is refused with
//                                std::length_error (a count that size cannot be scrolled anyway)
//   ShowAll()                    the shown ids become the data ids (the same list); without a data
//                                list an empty one is made, with the info line
//                                "ReuseDataSources/ShowAll Error:_DataSources is null"
//   CreateCell(idx)              a copy of the template named "1", "2", ... (the count of cells this
//                                source made), filled by ResetCell. Without a template: an error
//                                line, then the copy's own error ends the caller's work
//   ResetCell(go, idx)           calls the reset function (target, go, id) and then the sub-item
//                                handler (go, id) with id = shown[idx]; a missing go comes back
//                                as it is; an idx outside the shown ids throws std::out_of_range
//   OnAttachParent(go, idx)      local scale 1 and local position 0 (a missing go: nothing)
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/lua_ref.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "ui/i_table_view_delegate.h"

class ReuseDataSources : public ITableViewDelegate {
 public:
  // (target, itemGbj, dataIndex): dataIndex is the data id, not the list index.
  using ResetItem = std::function<void(const qz::lua::LuaTable& target, qz::engine::ObjectHandle itemGbj, int dataIndex)>;
  using ResetSubItemHandler = std::function<void(qz::engine::ObjectHandle, int)>;

  static constexpr int kDefaultMaxDataCount = 1 << 24;

  static std::shared_ptr<ReuseDataSources> Create() { return std::make_shared<ReuseDataSources>(); }

  bool SetItemTemplate(const qz::engine::ObjectHandle& gameTemplate);
  bool SetItemTemplatePath(const std::string& templatePath);
  bool SerializedData(int dataCount);
  void ShowAll();
  // The target table and the reset function (scripts: SetResetItemLuaFunc(tab, funcName), which
  // takes the member tab[funcName] as it is at the call, unset when it is missing).
  void SetResetItem(qz::lua::LuaTable target, ResetItem func);
  void SetResetSubItemHandler(ResetSubItemHandler handler) { _resetSubItemHandler = std::move(handler); }

  std::int64_t CellCount() override { return _ShowData ? static_cast<std::int64_t>(_ShowData->size()) : 0; }
  qz::engine::Vector2 CellSize() override { return _CellSize; }
  qz::engine::ObjectHandle CreateCell(int idx) override;
  qz::engine::ObjectHandle ResetCell(qz::engine::ObjectHandle go, int idx) override;
  void OnAttachParent(qz::engine::ObjectHandle go, int idx) override;

  // The most ids SerializedData accepts (a setting; std::invalid_argument below 0).
  static int maxDataCount();
  static void SetMaxDataCount(int count);

  ResetItem _ResetItemFunc;
  ResetSubItemHandler _resetSubItemHandler;
  qz::lua::LuaTable _TargetTable;
  std::shared_ptr<std::vector<int>> _DataSources;
  std::shared_ptr<std::vector<int>> _ShowData;
  qz::engine::Vector2 _CellSize;
  int CreateSceneObjectIndex = 0;
  qz::engine::ObjectHandle _ItemTemplate;
};
