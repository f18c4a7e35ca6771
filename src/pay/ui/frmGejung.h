#pragma once
// The pay accounts register "계정관리": lists and searches the allowances and deductions, filters
// them by section, prints the list, deletes accounts no pay line uses and opens the account editor
// to add or change one. The pay entry window also loads it as its account search and picker (see
// AccountsPayLink.h); a pick leaves the account in g_ssSelText, g_lFcode and g_iFree.
#include <QDialog>
#include <QString>

class HCText;
class QPushButton;
class QRadioButton;
class frmGejung_sub;
namespace kw::spread {
class fpSpread;
}

class frmGejung : public QDialog {
    Q_OBJECT
public:
    explicit frmGejung(QWidget* parent = nullptr);
    ~frmGejung() override;

    // Grid columns.
    enum { ColName = 1, ColMemo = 2, ColFreeTax = 3, ColSection = 4, ColSystem = 5, ColCode = 6 };

    // Fills the grid with the accounts whose name or remark contains sText, in the section of the
    // selected option (수당 / 공제 / 전체), deductions first.
    void Refresh_Sheet(QString& sText);
    void Refresh_Sheet(const QString& sText);
    // The editor's call-back after a save: eUpdateMode 1 appends a row, else the active row is
    // rewritten from the editor's boxes; iTom is the account's code.
    void UpdateGejung(frmGejung_sub* Frm, long& eUpdateMode, long& iTom);

    // Picker results: the picked name, code and tax type; "", 0 and 0 until a valid pick.
    QString g_ssSelText;
    long g_lFcode = 0;
    int g_iFree = 0;

    // For the pay entry window's lookup: the search box, the section option (0 수당, 1 공제, 2 전체;
    // selecting one queries as its click does), and the listed accounts.
    void SetSearchText(const QString& text);
    void SelectSection(int index);
    int SelectedSection() const;
    int RowCount() const;
    struct RowAccount {
        QString name;
        int freeTax = 0;
        long code = 0;
    };
    RowAccount Row(int row) const;

    // The buttons' work, callable directly.
    void RecAdd();
    void RecEdit();
    void RecDelete();
    void PickGejungRow();
    void PrintList();

    HCText* htField = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QRadioButton* optGejung[3] = {};
    QPushButton* btnRecAdd = nullptr;
    QPushButton* btnRecEdit = nullptr;
    QPushButton* btnRecDel = nullptr;
    kw::spread::fpSpread* spList = nullptr;

private:
    void buildGrid();
    void query();
    long activeCode() const;
    void focusGrid();
    void moveToRow(int col, int row);
    void onGridKeyPress(int& keyAscii);
    void onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void onDblClick(int col, int row);
    void openEditor(int mode, long code);
};
