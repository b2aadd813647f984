// Instantiate: a live copy of an object and everything below it (a scene object or a template).
//
// Each object is copied with its name (the top one gets " (Clone)" in the engine's spelling:
// name + "(Clone)"), its active flag and its children in order; each component of a registered
// class with every registered field (component_registry.h) and its enabled flag. A reference held
// by a copied field that points at an object or component inside the copied tree points at its
// copy; one that points outside keeps its target. Components of classes that cannot be made by
// name are left out, with a warning. The copy is a root, or the last child of `parent`; it wakes
// like a new object (Awake and OnEnable before this returns when it is active; Start before its
// first update). The copy never survives scene loads by itself and is never a template.
// Main thread.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace qz::engine {

// Under `parent`, the copy keeps the original's local pose (placed relative to the parent, as the
// engine's Instantiate(original, parent) does); with `worldPositionStays` it keeps the original's
// world pose instead.
ObjectHandle Instantiate(const ObjectHandle& original, const ObjectHandle& parent = {}, bool worldPositionStays = false);
// Copies the component's whole object; gives the copy's counterpart of `original`.
Handle<Component> Instantiate(const Handle<Component>& original, const ObjectHandle& parent = {},
                              bool worldPositionStays = false);

}  // namespace qz::engine
