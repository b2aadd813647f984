// ITableViewDelegate: what a recycling list (reuse_table_view.h) asks of its data. Scripts
// implement it with a table (the binding casts the table); ReuseDataSources is the stock one.
//
// Indexes are the list's, 0-based. CreateCell makes a new cell for an index, already filled;
// ResetCell fills an existing cell for an index and gives it back; OnAttachParent hears that the
// list placed a new cell under its content. Main thread only.
#pragma once

#include <cstdint>

#include "engine/handle.h"
#include "engine/math/vector2.h"

class ITableViewDelegate {
 public:
  virtual ~ITableViewDelegate() = default;

  virtual std::int64_t CellCount() = 0;
  virtual qz::engine::Vector2 CellSize() = 0;
  virtual qz::engine::ObjectHandle CreateCell(int idx) = 0;
  virtual qz::engine::ObjectHandle ResetCell(qz::engine::ObjectHandle go, int idx) = 0;
  virtual void OnAttachParent(qz::engine::ObjectHandle go, int idx) = 0;
};
