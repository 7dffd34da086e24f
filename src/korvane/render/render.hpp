#pragma once

// Drawing surfaces: cairo image, SVG and PDF output, and the recording surface.

#include "korvane/render/Base64.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/CurveSheetFile.hpp"
#include "korvane/render/DocumentFile.hpp"
#include "korvane/render/MemoryBitmap.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "korvane/render/SvgGraphics.hpp"
