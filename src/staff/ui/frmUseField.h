#pragma once
// frmUseField ("사용자정의"): the captions of the ten user-defined staff fields. F2 saves all ten
// and closes (the detail sheet that opened it then shows the new captions); Esc closes without
// saving.
#include <QDialog>
#include <array>

class QPushButton;
class HCText;
class frmStaffDetail;

class frmUseField : public QDialog {
    Q_OBJECT
public:
    explicit frmUseField(frmStaffDetail* sheet, QWidget* parent = nullptr);
    void LoadCaptions();
    void Save();
    bool saved() const { return m_Saved; }

    std::array<HCText*, 10> htUser{};
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmStaffDetail* m_sheet;
    bool m_Saved = false;
};
