#include "engine/engine_classes.h"

#include "engine/field_codec.h"
#include "engine/text_asset.h"

namespace qz::engine {

void RegisterEngineClasses() { AssetLoaders::Register<TextAsset>("TextAsset", &TextAsset::Load); }

}  // namespace qz::engine
