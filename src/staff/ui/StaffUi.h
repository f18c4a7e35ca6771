#pragma once
// Small helpers the staff register's windows share.
#include <QString>
#include <exception>

class QWidget;
class QPushButton;
class QLabel;

namespace kw::staff::ui {

// The box the data layer shows for a failed statement ("Error <number>: <description>"), for a
// failure that a rules function threw; it also sets the current error for ShowError.
void ShowDbError(const std::exception& e);
// A push button that never becomes the dialog's default button.
QPushButton* Button(const QString& name, const QString& text, QWidget* parent);
// A caption panel beside a field (light blue, as the themed windows show them).
QLabel* Caption(const QString& name, const QString& text, QWidget* parent, int widthTwips = 1300);

} // namespace kw::staff::ui
