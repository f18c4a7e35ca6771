#pragma once
// "결제구분 선택/관리": picks a settlement type for the cash book and keeps the types. Result is
// "<code> <section> <name>" (the name may hold blanks). Type 1 "현금" and types in use can't be
// deleted.
#include "office/ui/CashCodeWindows.h"

class frmCashFindSTL : public kw::office::CashCodePicker {
    Q_OBJECT
public:
    explicit frmCashFindSTL(QWidget* parent = nullptr);

    void ActionAdd() override;
    void ActionEdit() override;
    void ActionDelete() override;
    void FillList() override;
    void PickRow(long row) override;
    void LinkUpdateRecord(long code, const QString& name, long section, bool add = true) override;

private:
    void fill(bool retryWithoutWord);
};

class frmCashEditSTL : public kw::office::CashCodeEditor {
    Q_OBJECT
public:
    explicit frmCashEditSTL(QWidget* parent = nullptr);

protected:
    bool readRow(long code, QString* name, int* section) override;
    long insertRow(const QString& name, int section) override;
    long updateRow(long code, const QString& name, int section) override;
};
