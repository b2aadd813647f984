// Base of everything the engine owns and hands out weak handles to (scene objects, components).
//
// Each object carries a shared cell that points back at it. The engine clears the cell the moment
// the object is destroyed, so weak handles (handle.h) test as absent and never dangle. Testing a
// cell is an atomic read and safe from any thread; dereferencing an object is main-thread only.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace qz::engine {

class Object;

namespace detail {
// Shared between an object and every handle to it.
struct Cell {
  explicit Cell(Object* o) : object(o) {}
  std::atomic<Object*> object;  // null once the object is destroyed
};
}  // namespace detail

// Thrown when a destroyed object is dereferenced through a handle.
class MissingReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object() : cell_(std::make_shared<detail::Cell>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { cell_->object.store(nullptr, std::memory_order_release); }

  // The name of the scene object (a component answers with its scene object's name).
  virtual std::string name() const = 0;

  const std::shared_ptr<detail::Cell>& cell() const { return cell_; }

 private:
  friend struct EngineState;
  std::shared_ptr<detail::Cell> cell_;
};

}  // namespace qz::engine
