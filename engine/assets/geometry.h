// Small value types of the engine's graphics: 2D vectors, rectangles and colours. They are the
// engine's value types (engine/math/); this header stays for the graphics code that names it.
#pragma once

#include "engine/math/color32.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
