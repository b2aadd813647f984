/*
 * Holds constant tables that pair the text name of an enum value with the value, one table for
 * each of four enums. Accessor functions expose them as read-only spans, and RegisterTweenClasses
 * feeds the same spans to the engine's enum registry, which scene files use. The tables are
 * compile-time constants, so the accessors need no set-up beforehand.
 */
#include "engine/tween/tween_names.h"

#include <array>
#include <string>
#include <vector>

#include "engine/field_codec.h"

namespace DG::Tweening {

namespace {

// The size is fixed by kEaseCount. An entry too many does not compile, but a missing one leaves a
// pair with a null name at the end, so a new ease needs its row here as the count grows.
constexpr std::array<std::pair<const char*, Ease>, kEaseCount> kEases{{
    {"Unset", Ease::Unset}, {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
    {"Flash", Ease::Flash},
}};
constexpr std::array<std::pair<const char*, LoopType>, 3> kLoopTypes{{
    {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental},
}};
constexpr std::array<std::pair<const char*, RotateMode>, 2> kRotateModes{{
    {"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360},
}};
constexpr std::array<std::pair<const char*, PathType>, 2> kPathTypes{{
    {"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom},
}};

// Copies one table into a vector of std::string pairs, because the registry takes over a container
// of its own while the tables hold bare literals.
template <class E>
void RegisterForScenes(EnumNames<E> names) {
  std::vector<std::pair<std::string, E>> values;
  for (const auto& [name, value] : names) values.emplace_back(name, value);
  qz::engine::Enums::Register<E>(std::move(values));
}

}  // namespace

// The spans point into arrays that live as long as the program, so callers may keep them.
EnumNames<Ease> EaseNames() { return kEases; }
EnumNames<LoopType> LoopTypeNames() { return kLoopTypes; }
EnumNames<RotateMode> RotateModeNames() { return kRotateModes; }
EnumNames<PathType> PathTypeNames() { return kPathTypes; }

void RegisterTweenClasses() {
  RegisterForScenes(EaseNames());
  RegisterForScenes(LoopTypeNames());
  RegisterForScenes(RotateModeNames());
  RegisterForScenes(PathTypeNames());
}

}  // namespace DG::Tweening
