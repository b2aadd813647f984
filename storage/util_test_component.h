// UtilTest: a developer's check of scrambled bundles. When it starts it opens the bundle file
// `bundlePath` through an AssetBundleStream with `bundleKey`, keeps the stream in `stream`, loads
// the bundle from it and writes every asset name to the engine's information log.
//
// Nothing in the product adds it; the file and the key are settings of the component (empty by
// default), so no developer path or key is built in. Start with an empty setting logs an error and
// loads nothing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "storage/asset_bundle_stream.h"

class UtilTest : public qz::engine::Component {
 public:
  std::string bundlePath;
  std::string bundleKey;
  std::shared_ptr<AssetBundleStream> stream;

  void Start() override;
};
