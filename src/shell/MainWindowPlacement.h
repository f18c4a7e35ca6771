#pragma once
// Where the main window comes back to when it is restored from maximised: a size that fits the screen
// with room for its frame and title bar, remembered between runs.
#include <QRect>

// The remembered normal geometry when it fits the work area with room for the window frame; otherwise
// a default: four fifths of that room (at least the window's designed size where it fits), centred.
QRect SaneNormalGeometry(const QRect& remembered, const QRect& available);
// The main window's normal geometry for this start, from the remembered one and the screen it is on.
QRect RestoredMainGeometry();
// Keeps the normal geometry for the next start.
void RememberMainGeometry(const QRect& normal);
