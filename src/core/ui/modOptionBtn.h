#pragma once
// Arrays of option buttons.
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

// Index of the first checked button, 0 when none is. A missing element (null) shows
// "Error 340 (...) in procedure GetSelOptionIdx of Module modOptionBtn" and gives 0.
short GetSelOptionIdx(const QList<QAbstractButton*>& buttons);
// The array named `arrayName` on a window: its buttons arrayName_0, arrayName_1, ...
short GetSelOptionIdx(QWidget* form, const QString& arrayName);

namespace kw::ui {
// The elements of a control array by index (a null where an index is missing).
QList<QAbstractButton*> OptionArray(QWidget* form, const QString& arrayName);
} // namespace kw::ui
