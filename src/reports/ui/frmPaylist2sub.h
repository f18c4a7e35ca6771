#pragma once
// The pop-up of one pay record's account lines "급여 상세내역": allowances, non-taxable allowances,
// amounts paid outside tax and deductions, and deductions, each group closed by "[소 계]".
#include <QDialog>

class QLabel;
class QPushButton;
namespace kw::spread {
class fpSpread;
}

class frmPaylist2sub : public QDialog {
    Q_OBJECT
public:
    explicit frmPaylist2sub(QWidget* parent = nullptr);
    // The record to show, the month and name of the title.
    void InitParam(long nPayCode, const QString& sPayMonth, const QString& sName);
    void Refresh_Sheet();

    long m_nPayCode = 0;
    QLabel* lblTitle = nullptr;
    QPushButton* btnClose = nullptr;
    kw::spread::fpSpread* spList = nullptr;
};
