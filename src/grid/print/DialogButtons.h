#pragma once
// The OK / Cancel row at the foot of the print set-up dialogs: OK is the default button, Cancel
// closes the dialog without a change. The caller connects OK to its own work.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace kw::grid {

inline QHBoxLayout* makeOkCancelRow(QDialog* dlg, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), dlg);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dlg);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace kw::grid
