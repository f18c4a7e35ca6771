#pragma once
// frmStaffDetail ("사원상세현황"): one employee's personnel details on nine tabs, one grid and one
// table per tab (user-defined fields, family, personnel orders, career, certificates, schooling,
// training, languages, rewards). Cells are typed in place and each finished cell is written at
// once; the last row of a grid is the entry row whose first saved cell inserts a record. F4 or
// "내역삭제 F4" deletes the active row's record; "사용자정의설정" edits the ten captions.
#include <QDialog>
#include <array>

class QPushButton;
class QTabWidget;
namespace kw::spread { class fpSpread; }

class frmStaffDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmStaffDetail(QWidget* parent = nullptr);

    // Opens the sheet on the employee: the tab used last (setting "Config"/MEMBER_TABINDEX) is
    // selected and loaded.
    void SetCode(long iParam);
    // The ten column captions of the user-defined tab, read again from the caption row.
    void UserInitSpread();
    void LoadDetailTab(int tab);
    void RecDelete();
    // The record code of a grid row, 0 for the entry row or an empty grid.
    long GetRowCode(int tab, int row) const;
    void AddEntryRow(int tab);
    // Saves one finished cell: mode 1 inserts from the entry row, 2 updates the record `code`.
    // After an insert code receives the new record's code and true is returned.
    bool SaveDetailCell(int tab, long& code, int column, int row, const QString& text, int mode);
    int currentTab() const { return m_iTab; }
    long staffCode() const { return m_lStaffCode; }

    QPushButton* btnUser = nullptr;
    QPushButton* btnRecDel = nullptr;
    QPushButton* btnClose = nullptr;
    QTabWidget* tabDetail = nullptr;
    std::array<kw::spread::fpSpread*, 9> spList{};

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InitDetailSpreads();
    void tabChanged(int tab);
    void onEditMode(int tab, int col, int row, int mode, bool changed);
    void RequireFirstColumn(int tab);

    long m_lStaffCode = 0;
    int m_iTab = 0;
    QString m_OldText;
    bool m_EnterKey = false;
    bool m_settingCode = false;
    bool m_shown = false;   // the sheet was shown once (the keys were placed)
};
