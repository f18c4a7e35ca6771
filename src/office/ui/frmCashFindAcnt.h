#pragma once
// "계정선택/관리": picks an account title for the cash book and keeps the titles (add, rename,
// delete in place). Result is "<code> <name>", Section 0 income or 1 expense.
#include "office/ui/CashCodeWindows.h"

class frmCashFindAcnt : public kw::office::CashCodePicker {
    Q_OBJECT
public:
    explicit frmCashFindAcnt(QWidget* parent = nullptr);

    long Section() const { return m_section; }

    void ActionAdd() override;
    void ActionEdit() override;
    void ActionDelete() override;
    void FillList() override;
    void PickRow(long row) override;
    void LinkUpdateRecord(long code, const QString& name, long section, bool add = true) override;

private:
    long m_section = 0;
};

class frmCashEditAcnt : public kw::office::CashCodeEditor {
    Q_OBJECT
public:
    explicit frmCashEditAcnt(QWidget* parent = nullptr);

protected:
    bool readRow(long code, QString* name, int* section) override;
    long insertRow(const QString& name, int section) override;
    long updateRow(long code, const QString& name, int section) override;
};
