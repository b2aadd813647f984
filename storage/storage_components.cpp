#include "storage/storage_components.h"

#include "engine/component_registry.h"
#include "storage/find_shader.h"
#include "storage/qz_file_tools.h"
#include "storage/util_test_component.h"

void RegisterStorageComponents() {
  using qz::engine::ComponentRegistry;
  FindShader::RegisterComponentClass();
  ComponentRegistry::Register<Tools::QZFileTools>("Tools.QZFileTools");
  ComponentRegistry::Register<UtilTest>("UtilTest").Field("bundlePath", &UtilTest::bundlePath).Field("bundleKey", &UtilTest::bundleKey);
}
