// The text side of the window back end in one include: the fonts (FontLibrary), the metrics
// layout measures with them (FontTextMetrics) and the text textures (TextCache).
#pragma once

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FontTextMetrics.h"
#include "engine/backend/sdl/TextCache.h"
