/*
 * Describes the two skeleton components to the component registry, each under its full name, as
 * named properties with a getter and a setter. The setters are the components' own, so a value
 * that comes in through the registry meets the same checks as one set in code: a timeScale of -1
 * throws.
 */
#include "engine/skeleton/skeleton_classes.h"

#include <memory>

#include "engine/component_registry.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace Spine::Unity {

namespace {
using Data = std::shared_ptr<qz::engine::SkeletonData>;
}  // namespace

void RegisterSkeletonClasses() {
  using qz::engine::ComponentRegistry;
  {
    auto b = ComponentRegistry::Register<SkeletonGraphic>("Spine.Unity.SkeletonGraphic");
    // Brings in the fields of MaskableGraphic, which is why the interface classes have to be
    // registered before this one.
    b.Inherit<qz::engine::MaskableGraphic>();
    // Setting the data only stores it; the state is made from it later, by Awake or Initialize.
    b.Property<Data>("skeletonDataAsset", [](const SkeletonGraphic& g) { return g.skeletonDataAsset(); },
                     [](SkeletonGraphic& g, Data d) { g.SetSkeletonDataAsset(std::move(d)); });
    b.Property<bool>("freeze", [](const SkeletonGraphic& g) { return g.freeze(); },
                     [](SkeletonGraphic& g, bool on) { g.SetFreeze(on); });
    b.Property<float>("timeScale", [](const SkeletonGraphic& g) { return g.timeScale(); },
                      [](SkeletonGraphic& g, float s) { g.SetTimeScale(s); });
  }
  {
    auto b = ComponentRegistry::Register<SkeletonAnimation>("Spine.Unity.SkeletonAnimation");
    b.Property<Data>("skeletonDataAsset", [](const SkeletonAnimation& a) { return a.skeletonDataAsset(); },
                     [](SkeletonAnimation& a, Data d) { a.SetSkeletonDataAsset(std::move(d)); });
    b.Property<float>("timeScale", [](const SkeletonAnimation& a) { return a.timeScale(); },
                      [](SkeletonAnimation& a, float s) { a.SetTimeScale(s); });
  }
}

}  // namespace Spine::Unity
