#pragma once
// Floating message: a short confirmation ("자료가 저장되었습니다.") that appears over the working
// window, goes away by itself after the given time, takes no click and never takes the focus.
#include <QString>

class QWidget;

// Shows text for ms milliseconds. The two further arguments are accepted for the callers' sake and
// not used. A new message replaces one still showing.
void ShowFloatMsg(const QString& text, short ms = 500, int style = 1, long color = 16776960);

// The message window now showing, or nullptr (for tests and for closing it early).
QWidget* CurrentFloatMsg();
