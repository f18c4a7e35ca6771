#pragma once
// Window units. Sizes and positions of the windows are given in twips (1/1440 inch); the screen
// is taken at 96 dots per inch, so 15 twips make one pixel. Every conversion goes through here.
#include <QtGlobal>
#include <cmath>

namespace kw::ui {

constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
inline int twipsToPx(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
// Pixels to twips (exact).
inline double pxToTwips(double px) { return px * kTwipsPerPixel; }
inline int pxToTwipsInt(int px) { return px * kTwipsPerPixel; }

// Twips per pixel of the screen, as the classic Screen.TwipsPerPixelX/Y report it.
inline int twipsPerPixelX() { return kTwipsPerPixel; }
inline int twipsPerPixelY() { return kTwipsPerPixel; }

} // namespace kw::ui
