#include "ui/ui_components.h"

#include "engine/component_registry.h"

void RegisterUiComponents() {}
