#pragma once
// Font names of the Korean Windows desktop (굴림, 굴림체, 돋움, 바탕) map to the Nanum fonts.
namespace kw::ui {
void installFontSubstitutes();
}
