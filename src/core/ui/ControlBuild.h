#pragma once
// Building a window's controls in code: a control that carries its name (its objectName, so tests
// and people find it), the caption panel in front of a field, a plain button and text box, and the
// OK / Cancel row at the foot of a dialog.
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace kw::ui {

// A new control of type W with that objectName; the remaining arguments go to W's constructor
// before the parent: Named<QLabel>(this, "lblTitle", "제목") makes new QLabel("제목", this).
template <class W, class... Args>
W* Named(QWidget* parent, const QString& name, Args&&... args)
{
    W* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}

// The caption panel in front of a field: centred text on a raised light-blue panel of a fixed width.
inline SSPanel* CaptionPanel(const QString& caption, int widthTwips, QWidget* parent, long backColor = RGB(204, 226, 244))
{
    auto* p = new SSPanel(caption, parent);
    p->setBackColor(backColor);
    p->setForeColor(0);
    p->setAlignment(Qt::AlignCenter);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setFixedWidth(twipsToPx(widthTwips));
    p->setMinimumHeight(22);
    return p;
}

// A named one-line text box of the usual height.
inline QLineEdit* NamedLineEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(22);
    return e;
}

// A named button that Enter does not press unless it has the focus.
inline QPushButton* NamedButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The OK / Cancel row at the foot of a dialog (cmdOK, cmdCancel): OK is the default button, Cancel
// closes the dialog without a change. The caller connects OK to its own work.
inline QHBoxLayout* MakeOkCancelRow(QDialog* dlg, QPushButton*& ok, QPushButton*& cancel,
                                    const QString& okText = QStringLiteral("OK"),
                                    const QString& cancelText = QStringLiteral("Cancel"))
{
    ok = new QPushButton(okText, dlg);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(cancelText, dlg);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace kw::ui
