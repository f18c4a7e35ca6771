#pragma once
// The A4 forms the statements print over, drawn as vector graphics (lines, boxes, captions) so that
// they stay sharp on paper and in PDF. Coordinates are the forms' own pixels: 794 x 1123 at 96 dpi.
#include "printing/modPrn.h"
#include <QImage>

class QPainter;

namespace kw::printing {

constexpr int kFormWidthPx = 794;
constexpr int kFormHeightPx = 1123;

// Draws the form on a painter whose coordinates are the form's pixels.
void DrawFormPicture(QPainter& painter, FormPicture picture);
// The form as a picture of its own pixel size (the statement window holds these).
QImage FormPictureImage(FormPicture picture);

} // namespace kw::printing
