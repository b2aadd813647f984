/*
 * Supplies a recycling list with ids and cells in two stages: SerializedData builds a new id list,
 * and ShowAll makes it the one that CellCount and ResetCell read. CreateCell copies the stored
 * template and hands the copy to ResetCell, so new and reused cells are filled by the same code. A
 * template, the data and ShowAll must therefore come before the first cell. The limit on ids is
 * one value shared by all sources.
 */
#include "ui/reuse_data_sources.h"

#include <numeric>
#include <stdexcept>

#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/object_templates.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

using qz::engine::Log;
using qz::engine::ObjectHandle;
using qz::engine::RectTransform;

namespace {
int g_max_data_count = ReuseDataSources::kDefaultMaxDataCount;  // main thread only, like the lists
}  // namespace

int ReuseDataSources::maxDataCount() { return g_max_data_count; }

void ReuseDataSources::SetMaxDataCount(int count) {
  // Zero is allowed and makes SerializedData refuse every positive count. Lists already built are
  // not affected by a new limit.
  if (count < 0) throw std::invalid_argument("ReuseDataSources: the most data ids must not be negative");
  g_max_data_count = count;
}

bool ReuseDataSources::SetItemTemplate(const ObjectHandle& gameTemplate) {
  if (!gameTemplate) {
    Log::Error("ReuseDataSources/SetItemTemplate Error:gameTemplate is null");
    return false;
  }
  auto rect = gameTemplate->GetComponent<RectTransform>();
  if (!rect) {
    Log::Error("ReuseDataSources/SetItemTemplate Error:gameTemplate " + gameTemplate->name() + " has no RectTransform");
    return false;
  }
  // Both fields change only after the checks, so the template and the cell size always belong
  // together. The size is read once: a later change to the template's sizeDelta needs another
  // call.
  _ItemTemplate = gameTemplate;
  _CellSize = rect->sizeDelta();
  return true;
}

bool ReuseDataSources::SetItemTemplatePath(const std::string& templatePath) {
  ObjectHandle loaded;
  try {
    loaded = qz::engine::ObjectTemplates::Load(templatePath);
  } catch (const std::exception& e) {
    // A load that throws and one that returns nothing both end in false, but with different log
    // lines.
    Log::Error("ReuseDataSources/SetItemTemplatePath Error:template " + templatePath + " did not load: " + e.what());
    return false;
  }
  if (!loaded) {
    Log::Error("ReuseDataSources/SetItemTemplatePath Error:template " + templatePath + " is null");
    return false;
  }
  return SetItemTemplate(loaded);
}

bool ReuseDataSources::SerializedData(int dataCount) {
  if (dataCount > g_max_data_count) {
    throw std::length_error("ReuseDataSources/SerializedData: " + std::to_string(dataCount) + " ids is more than " +
                            std::to_string(g_max_data_count));
  }
  // A new list is made each time because _ShowData may still point to the old one; refilling that
  // in place would change the cell count under a list that is being shown.
  auto ids = std::make_shared<std::vector<int>>();
  if (dataCount <= 0) {
    _DataSources = ids;
    return false;
  }
  ids->resize(static_cast<std::size_t>(dataCount));
  std::iota(ids->begin(), ids->end(), 1);
  _DataSources = ids;
  return true;
}

void ReuseDataSources::ShowAll() {
  if (!_DataSources) {
    Log::Info("ReuseDataSources/ShowAll Error:_DataSources is null");
    _DataSources = std::make_shared<std::vector<int>>();
  }
  _ShowData = _DataSources;
}

void ReuseDataSources::SetResetItem(qz::lua::LuaTable target, ResetItem func) {
  _TargetTable = std::move(target);
  _ResetItemFunc = std::move(func);
}

ObjectHandle ReuseDataSources::CreateCell(int idx) {
  if (!_ItemTemplate) Log::Error("ReuseDataSources/CreateCell Error:_ItemTemplate is null");
  ObjectHandle cell = qz::engine::Instantiate(_ItemTemplate);  // throws without a template
  // Counted only after the copy succeeded, so a missing template uses up no number.
  ++CreateSceneObjectIndex;
  cell->SetName(std::to_string(CreateSceneObjectIndex));
  return ResetCell(cell, idx);
}

ObjectHandle ReuseDataSources::ResetCell(ObjectHandle go, int idx) {
  if (!go) return go;
  // Before the first ShowAll there is no list, which counts as 0 shown ids, so every index is
  // refused.
  const std::size_t shown = _ShowData ? _ShowData->size() : 0;
  if (idx < 0 || static_cast<std::size_t>(idx) >= shown) {
    throw std::out_of_range("ReuseDataSources/ResetCell: index " + std::to_string(idx) + " is outside the " +
                            std::to_string(shown) + " shown ids");
  }
  const int id = (*_ShowData)[static_cast<std::size_t>(idx)];
  // The script function runs first, so the sub-item handler finds the cell already filled. Either
  // may be unset. After SerializedData(4) and ShowAll, index 2 passes id 3.
  if (_ResetItemFunc) _ResetItemFunc(_TargetTable, go, id);
  if (_resetSubItemHandler) _resetSubItemHandler(go, id);
  return go;
}

void ReuseDataSources::OnAttachParent(ObjectHandle go, int /*idx*/) {
  if (!go) return;
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetLocalPosition({0, 0, 0});
}
