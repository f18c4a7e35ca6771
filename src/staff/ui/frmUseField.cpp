/*
 * Edits the captions of the ten user fields. The constructor builds ten boxes in two columns of
 * five and loads the stored captions into them. Save writes all ten back and closes. Closing after
 * a successful save makes the detail sheet given at construction rebuild its grid through
 * UserInitSpread.
 */
#include "staff/ui/frmUseField.h"
#include "controls/HCText.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "staff/StaffDetail.h"
#include "staff/ui/StaffUi.h"
#include "staff/ui/frmStaffDetail.h"
#include "controls/PendingInput.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::staff;

frmUseField::frmUseField(frmStaffDetail* sheet, QWidget* parent) : QDialog(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("frmUseField"));
    setWindowTitle(QStringLiteral("사용자정의"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        htUser[i] = new HCText(this);
        htUser[i]->setObjectName(QStringLiteral("htUser_%1").arg(i));
        htUser[i]->setMinimumWidth(150);
        // Boxes 0 to 4 fill the left pair of grid columns and boxes 5 to 9 the right pair, in row
        // i % 5; e.g. i = 7 lands in row 2, columns 2 and 3, captioned 사용자정의8.
        int col = i < 5 ? 0 : 2;
        grid->addWidget(ui::Caption(QStringLiteral("lblUser_%1").arg(i), QStringLiteral("사용자정의%1").arg(i + 1), this),
                        i % 5, col, 1, 1);
        grid->addWidget(htUser[i], i % 5, col + 1);
    }
    root->addLayout(grid);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    btnSave = ui::Button(QStringLiteral("btnSave"), QStringLiteral("저장 F2"), this);
    btnClose = ui::Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), this);
    strip->addWidget(btnSave);
    strip->addWidget(btnClose);
    root->addLayout(strip);
    connect(btnSave, &QPushButton::clicked, this, &frmUseField::Save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    InitFormStyle(this, true);
    LoadCaptions();
}

void frmUseField::LoadCaptions()
{
    try {
        const QStringList captions = LoadUserCaptions();
        // value(i) yields an empty string past the list's end, so fewer than ten stored captions
        // leave the remaining boxes empty; after a load error the boxes keep their text.
        for (int i = 0; i < 10; ++i) htUser[i]->setText(captions.value(i));
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
}

void frmUseField::Save()
{
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    QStringList captions;
    for (auto* box : htUser) captions << box->Text();
    // n stays 0 when saving throws, so a failed save shows the database error and then the
    // not-saved notice.
    long n = 0;
    try {
        n = SaveUserCaptions(captions);
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    if (n > 0) {
        ShowInfo(QStringLiteral("자료가 저장되었습니다."));
        // This is set before close() so that closeEvent sees it and refreshes the sheet.
        m_Saved = true;
        close();
    } else {
        ShowInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    }
}

void frmUseField::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        Save();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmUseField::closeEvent(QCloseEvent* e)
{
    // A close without a save, or one with no sheet, leaves the sheet untouched.
    if (m_Saved && m_sheet) m_sheet->UserInitSpread();
    QDialog::closeEvent(e);
}
