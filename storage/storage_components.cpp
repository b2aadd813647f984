#include "storage/storage_components.h"

#include "engine/component_registry.h"
#include "storage/downloader.h"
#include "storage/find_shader.h"
#include "storage/load_scene_async.h"
#include "storage/qz_file_tools.h"
#include "storage/util_test_component.h"

void RegisterStorageComponents() {
  using qz::engine::ComponentRegistry;
  FindShader::RegisterComponentClass();
  ComponentRegistry::Register<Tools::QZFileTools>("Tools.QZFileTools");
  ComponentRegistry::Register<LuaUsage::Downloader>("LuaUsage.Downloader");
  ComponentRegistry::Register<LoadSceneAsync>("LoadSceneAsync");
  ComponentRegistry::Register<UtilTest>("UtilTest").Field("bundlePath", &UtilTest::bundlePath).Field("bundleKey", &UtilTest::bundleKey);
}
