// The window region of a skin bitmap: every pixel that is not the transparent colour.
#pragma once

#include "common/Unique.h"

// Reads the bitmap's own pixels (never the screen) and returns a new region in the bitmap's
// coordinates, empty for a bitmap without opaque pixels. The bitmap must not be selected into
// a device context meanwhile.
UniqueRgn PictureToRegion(HBITMAP picture, COLORREF transparent);
