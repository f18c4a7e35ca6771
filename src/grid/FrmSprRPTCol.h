#pragma once
// Report column chooser: lists a grid's visible columns by their header texts with a tick box
// each; the ticked ones are printed. The choice is stored by column number in the owning window's
// layout file, section "<grid name>_RPTCOL" ("1" print, "0" leave out).
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kw::spread {
class fpSpread;
}

class FrmSprRPTCol : public QDialog {
    Q_OBJECT
public:
    explicit FrmSprRPTCol(QWidget* parent = nullptr);
    ~FrmSprRPTCol() override;

    // Frm: the window that owns the grid (its name names the layout file); sp: the grid.
    void SetParam(QWidget* Frm, kw::spread::fpSpread* sp);

    QCheckBox* chkAll;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QListWidget* List1;
    QLabel* Label1;

public slots:
    void done(int result) override;

private:
    void cmdSave_Click();
    QString layoutPath() const;
    QString section() const;

    QPointer<QWidget> m_form;
    QPointer<kw::spread::fpSpread> m_grid;
    bool m_changed = false;
};
