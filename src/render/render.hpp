#pragma once

// Drawing surfaces: cairo image, SVG and PDF output, and the recording surface.

#include "render/CairoBitmap.hpp"
#include "render/CairoGraphics.hpp"
#include "render/CurveSheetFile.hpp"
#include "render/MemoryBitmap.hpp"
#include "render/RecordingGraphics.hpp"
