#include "storage/util_test_component.h"

#include "engine/assets/asset_bundle.h"
#include "engine/log.h"

void UtilTest::Start() {
  if (bundlePath.empty() || bundleKey.empty()) {
    qz::engine::Log::Error("UtilTest: set bundlePath and bundleKey to check a scrambled bundle");
    return;
  }
  stream = std::make_shared<AssetBundleStream>(bundlePath, bundleKey);
  auto bundle = qz::engine::AssetBundle::LoadFromStream(stream);
  for (const std::string& name : bundle->GetAllAssetNames()) qz::engine::Log::Info(name);
}
