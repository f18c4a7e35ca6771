/*
 * Edits the bar-code label settings kept under the shared section that get and put use: the label
 * sheet, its measurements and margins, the chkNormSkip flag, and up to four note texts around the
 * bar code with a code for where they sit. The constructor builds the form, writes defaults on
 * first use, then loads the user's own sheet before switching to the stored one. As a result, the
 * measurement boxes come from settings only for the user sheet and from kSheets otherwise.
 * noteChosen keeps the used note rows adjacent, btnSave writes everything back, and the font zoom
 * check leaves only the left list of each row in use.
 */
#include "printing/ui/frmBarCodePrintSet.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"
#include "printing/PrintingText.h"
#include "printing/ui/FrmPrn_selPRT.h"
#include "controls/PendingInput.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using kw::printing::S;

namespace {

const QString kShared = QStringLiteral("키웬공통");
const QString kSection = QStringLiteral("바코드프린터");

// get and put use kShared and kSection, unlike the zoom flag and the label printer, which are kept
// under the program's own Config section.
QString get(const QString& key, const QString& def = QString()) { return kw::settings::GetSetting(kShared, kSection, key, def); }
void put(const QString& key, const QString& value) { kw::settings::SaveSetting(kShared, kSection, key, value); }
QString noteKey(int n) { return QStringLiteral("기타출력") + QString::number(n); }
// A stored value is shown again as the number Val reads from it.
QString plain(const QString& stored) { return QString::number(kw::text::Val(stored)); }

// Keys of the six measurement boxes, by box index; -1 for the two offset boxes (4, 5).
const char* const kMeasureKeys[8] = {"CUSTOM_폭", "CUSTOM_길이", "CUSTOM_가로간격", "CUSTOM_단수",
                                     nullptr, nullptr, "CUSTOM_세로간격", "CUSTOM_칸수"};

// These are the combo's items 1 to 4, after the user sheet at item 0; applySheet copies each
// entry's width, length, gaps, labels across and labels per sheet into the boxes.
const frmBarCodePrintSet::Sheet kSheets[4] = {
    {"레이테크(Latech) LPT-2116 (4 * 10) 40칸", 40, 23, 10, 4.6, 4, 40},
    {"레이테크(Latech) LPT-2128 (5 * 14) 70칸", 35, 16, 5.5, 3.1, 5, 70},
    {"레이테크(Latech) LPT-3040 (4 * 10) 40칸", 40, 22, 10, 4.9, 4, 40},
    {"레이테크(Latech) LPT-3065 (5 * 13) 65칸", 32, 16, 8.8, 5.1, 5, 65},
};

// The bar-code picture between the note rows: a plain bar pattern.
class BarPicture : public QWidget {
public:
    explicit BarPicture(QWidget* parent) : QWidget(parent) { setFixedSize(147, 97); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Bar and space widths alternate, starting with a bar, and each unit is drawn 2 px wide.
        const int widths[] = {2, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3, 2, 1, 2, 1, 3, 1, 2, 2, 1, 1, 3, 2, 1};
        int x = 12;
        bool bar = true;
        for (int w : widths) {
            if (bar)
                p.fillRect(x, 10, w * 2, 77, Qt::black);
            x += w * 2;
            bar = !bar;
            // Drawing stops once x passes 12 px short of the right edge.
            if (x > width() - 12)
                break;
        }
    }
};

} // namespace

const frmBarCodePrintSet::Sheet* frmBarCodePrintSet::sheet(int item)
{
    // Item 0 and any index outside 1 to 4 give null, which callers treat as the user's own sheet;
    // for example, item 2 gives kSheets[1].
    return item >= 1 && item <= 4 ? &kSheets[item - 1] : nullptr;
}

frmBarCodePrintSet::frmBarCodePrintSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBarCodePrintSet"));
    setWindowTitle(QStringLiteral("바코드 인쇄 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Boxes 4 and 5 hold the top and left margins; the other six hold the sheet measurements
    // placed by the boxes table below.
    for (int i = 0; i < 8; ++i) {
        txtField[i] = new QLineEdit(this);
        txtField[i]->setObjectName(QStringLiteral("txtField_%1").arg(i));
        txtField[i]->setAlignment(Qt::AlignRight);
        txtField[i]->setFixedWidth(70);
    }
    // Margins.
    auto* frMargin = new QGroupBox(QStringLiteral(" 여백설정  (단위 : mm)"), this);
    lblInfo = new QLabel(frMargin);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFrameShape(QFrame::Box);
    lblInfo->setFont(QFont(QStringLiteral("굴림체"), 9));
    auto* gm = new QGridLayout(frMargin);
    gm->addWidget(lblInfo, 0, 0, 1, 4);
    gm->addWidget(new QLabel(QStringLiteral("위 :"), frMargin), 1, 0);
    gm->addWidget(txtField[4], 1, 1);
    gm->addWidget(new QLabel(QStringLiteral("좌 :"), frMargin), 1, 2);
    gm->addWidget(txtField[5], 1, 3);

    // Label sheet.
    auto* frLabel = new QGroupBox(QStringLiteral(" 라벨설정  (단위 : mm)"), this);
    cmbPaperList = new QComboBox(frLabel);
    cmbPaperList->setObjectName(QStringLiteral("cmbPaperList"));
    cmbPaperList->addItem(QStringLiteral("사용자설정"));
    for (const Sheet& s : kSheets)
        cmbPaperList->addItem(S(s.name));
    auto* gl = new QGridLayout(frLabel);
    gl->addWidget(new QLabel(QStringLiteral("용지선택 :"), frLabel), 0, 0);
    gl->addWidget(cmbPaperList, 0, 1, 1, 3);
    // Each entry pairs a box index with a caption and a grid cell; for example, boxes 3 and 7
    // share grid row 2.
    const struct { int box; const char* label; int row, col; } boxes[] = {
        {0, "폭   :", 1, 0}, {1, "길이 :", 1, 2}, {3, "단수 :", 2, 0}, {7, "칸수 :", 2, 2},
        {2, "가로간격 :", 3, 0}, {6, "세로간격 :", 3, 2}};
    for (const auto& b : boxes) {
        gl->addWidget(new QLabel(S(b.label), frLabel), b.row, b.col);
        gl->addWidget(txtField[b.box], b.row, b.col + 1);
    }

    // Other settings: the note lines around the bar code.
    auto* frEtc = new QGroupBox(QStringLiteral(" 기타설정 "), this);
    chkNormSkip = new QCheckBox(QStringLiteral("규격 인쇄 안함"), frEtc);
    chkNormSkip->setObjectName(QStringLiteral("chkNormSkip"));
    auto* white = new QFrame(frEtc);
    white->setStyleSheet(QStringLiteral("QFrame#notes { background: white; }"));
    white->setObjectName(QStringLiteral("notes"));
    auto* gn = new QGridLayout(white);
    for (int i = 0; i < 8; ++i) {
        cmbNote[i] = new QComboBox(white);
        cmbNote[i]->setObjectName(QStringLiteral("cmbNote_%1").arg(i));
        // The first item is a single space, which isBlank treats as empty after trimming.
        for (const char* item : {" ", "상품명", "바코드", "금액"})
            cmbNote[i]->addItem(S(item));
        const int row = i / 2;
        // Lists 0 to 3 fill grid rows 0 and 1, and lists 4 to 7 fill grid rows 3 and 4, leaving
        // grid row 2 for the bar picture; list 5, for instance, is note row 2, placed in grid row
        // 3, column 1.
        gn->addWidget(cmbNote[i], row < 2 ? row : row + 1, i % 2);
        // activated fires only on the user's choice, so index changes made by loadSettings and
        // clearRightLists do not run noteChosen.
        connect(cmbNote[i], QOverload<int>::of(&QComboBox::activated), this, [this, i](int) { noteChosen(i); });
    }
    gn->addWidget(new BarPicture(white), 2, 0, 1, 2, Qt::AlignCenter);
    auto* ge = new QVBoxLayout(frEtc);
    ge->addWidget(chkNormSkip);
    ge->addWidget(white);

    btnPrnterSetup = new QPushButton(QStringLiteral("프린터선택(&P)"), this);
    btnPrnterSetup->setObjectName(QStringLiteral("btnPrnterSetup"));
    lblPrinter = new QLabel(QStringLiteral("프린터:"), this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    chkFontZoom = new QCheckBox(QStringLiteral("글자크기 확대"), this);
    chkFontZoom->setObjectName(QStringLiteral("chkFontZoom"));
    btnSave = new QPushButton(QStringLiteral("저장 F2"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnPrnterSetup, btnSave, btnClose})
        b->setAutoDefault(false);

    auto* leftCol = new QVBoxLayout;
    leftCol->addWidget(frMargin);
    leftCol->addWidget(frLabel);
    auto* top = new QHBoxLayout;
    top->addLayout(leftCol);
    top->addWidget(frEtc);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnPrnterSetup);
    bottom->addWidget(lblPrinter, 1);
    bottom->addWidget(chkFontZoom);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(bottom);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnPrnterSetup, &QPushButton::clicked, this, [this] {
        FrmPrn_selPRT dlg(this);
        // KindName(6) is the kind whose stored printer showPrinter reads, so the label shows the
        // new choice at once.
        dlg.initForm(6, QString());
        ShowModalForm(&dlg, this);
        showPrinter();
    });
    connect(cmbPaperList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { applySheet(); });
    connect(chkFontZoom, &QCheckBox::clicked, this, [this](bool on) {
        // Only clicks on the shown form count: turning zoom on clears and disables the right
        // lists, and turning it off loads the stored notes back into all eight lists.
        if (!isVisible())
            return;
        if (on)
            clearRightLists();
        else
            loadSettings();
    });

    InitFormStyle(this, true);

    // 1. First use: the default note texts, sheet and layout.
    bool anyStored = get(QStringLiteral("CUSTOM_용지"), QStringLiteral("Null")) != QLatin1String("Null");
    for (int n = 1; n <= 5 && !anyStored; ++n)
        anyStored = get(noteKey(n), QStringLiteral("Null")) != QLatin1String("Null");
    if (!anyStored) {
        put(noteKey(1), QStringLiteral("상품명"));
        put(noteKey(2), QStringLiteral("금액"));
        put(noteKey(3), QStringLiteral("바코드"));
        put(QStringLiteral("CUSTOM_용지"), QStringLiteral("1"));
        // Note key 5 holds the layout code that loadSettings turns into the first list; code 4
        // places the three default notes from list 2 onward, in note rows 1 and 2.
        put(noteKey(5), QStringLiteral("4"));
    }
    chkFontZoom->setChecked(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("바코드인쇄_폰트확대"),
                                                     QStringLiteral("0")) == QLatin1String("1"));
    // 2.-3. The note lists empty and the user's own sheet.
    for (QComboBox* c : cmbNote)
        c->setCurrentIndex(0);
    {
        QSignalBlocker b(cmbPaperList);
        // Signals are blocked so that applySheet runs exactly once below, whether or not the index
        // changed.
        cmbPaperList->setCurrentIndex(0);
    }
    // With item 0 this enables the measurement boxes and fills them from settings.
    applySheet();
    // 4.-6. Printer, settings, help.
    showPrinter();
    loadSettings();
    lblInfo->setText(QStringLiteral("\n  * 위쪽여백 : 위로 이동   → 현재보다 작은값\n"
                       "               아래로 이동 → 현재보다 큰값\n\n"
                       "  * 왼쪽여백 : 좌로 이동   → 현재보다 작은값\n"
                       "               우로 이동   → 현재보다 큰값\n\n"
                       "  * 마이너스(-)와 소수점도 설정가능"));
    // 7.-8. The stored sheet.
    const int stored = int(kw::text::Val(get(QStringLiteral("CUSTOM_용지"), QStringLiteral("1"))));
    // Only a valid index that differs from 0 is applied; the change signal then runs applySheet
    // for the predefined sheet, which overwrites and disables the boxes, while a stored 0 or an
    // out-of-range value keeps the user sheet.
    if (stored >= 0 && stored < cmbPaperList->count() && stored != cmbPaperList->currentIndex())
        cmbPaperList->setCurrentIndex(stored);
    chkFontZoom->setVisible(cmbPaperList->currentIndex() >= 1);
}

void frmBarCodePrintSet::applySheet()
{
    const int item = cmbPaperList->currentIndex();
    const Sheet* s = sheet(item);
    // Box indexes follow the order of the sheet's values: width, length, horizontal gap, vertical
    // gap, across, per sheet.
    const int measureBoxes[6] = {0, 1, 2, 6, 3, 7};
    for (int b : measureBoxes)
        txtField[b]->setEnabled(s == nullptr);
    if (!s) {
        loadSettings();
        chkFontZoom->setVisible(false);
        return;
    }
    const double values[6] = {s->width, s->length, s->hGap, s->vGap, s->across, s->perSheet};
    for (int k = 0; k < 6; ++k)
        txtField[measureBoxes[k]]->setText(QString::number(values[k]));
    chkFontZoom->setVisible(true);
    // Zoom mode stays in effect on a predefined sheet because the right lists are cleared again.
    if (chkFontZoom->isChecked())
        clearRightLists();
}

void frmBarCodePrintSet::loadSettings()
{
    // Measurement boxes are filled from settings only on the user sheet, so a predefined sheet's
    // values are not overwritten; margins and notes are always filled.
    if (cmbPaperList->currentIndex() == 0)
        for (int b = 0; b < 8; ++b)
            if (kMeasureKeys[b])
                txtField[b]->setText(plain(get(S(kMeasureKeys[b]))));
    chkNormSkip->setChecked(kw::text::Val(get(QStringLiteral("규격인쇄안함"), QStringLiteral("0"))) == 1);
    txtField[4]->setText(plain(get(QStringLiteral("CUSTOM_여백위"))));
    txtField[5]->setText(plain(get(QStringLiteral("CUSTOM_여백좌"))));
    // All lists start enabled and blank; noteChosen's row limits are not applied here.
    for (QComboBox* c : cmbNote) {
        c->setEnabled(true);
        c->setCurrentIndex(0);
    }
    int first = 0;
    // For example, code 5 or 6 puts notes 1 to 4 into lists 4 to 7 (note rows 2 and 3), while code
    // 1 puts only note 1 into list 7 because the loop stops at the last list.
    switch (int(kw::text::Val(get(noteKey(5))))) {
    case 1: first = 7; break;
    case 2: first = 0; break;
    case 3: case 4: first = 2; break;
    case 5: case 6: first = 4; break;
    default: first = 0; break;
    }
    for (int n = 1; n <= 4 && first + n - 1 < 8; ++n) {
        QComboBox* c = cmbNote[first + n - 1];
        // A stored text that matches no item gives -1, which leaves the list with no current item.
        c->setCurrentIndex(c->findText(get(noteKey(n)), Qt::MatchExactly));
    }
}

void frmBarCodePrintSet::showPrinter()
{
    try {
        QString name = kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("바코드라벨_Printer"), QString()).trimmed();
        // An empty stored name stands for the printer layer's default printer, which is shown only
        // when at least one printer is installed.
        if (name.isEmpty() && !kw::print::printers().isEmpty())
            name = kw::print::defaultPrinterName();
        lblPrinter->setText(QStringLiteral("프린터: ") + name);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DispDestPrinter"), QStringLiteral("frmBarCodePrintSet"), QStringLiteral("Form"));
    }
}

bool frmBarCodePrintSet::isBlank(int list) const { return cmbNote[list]->currentText().trimmed().isEmpty(); }

bool frmBarCodePrintSet::rowBlank(int row) const
{
    // With zoom on, the right list is ignored because clearRightLists keeps it empty and disabled.
    return isBlank(2 * row) && (chkFontZoom->isChecked() || isBlank(2 * row + 1));
}

bool frmBarCodePrintSet::rowUsed(int row) const
{
    // A row counts only while its left list is enabled, so a disabled row that still holds texts
    // is not saved as used.
    return cmbNote[2 * row]->isEnabled() && !(isBlank(2 * row) && isBlank(2 * row + 1));
}

void frmBarCodePrintSet::setRowEnabled(int row, bool on)
{
    cmbNote[2 * row]->setEnabled(on);
    cmbNote[2 * row + 1]->setEnabled(on);
}

void frmBarCodePrintSet::clearRightLists()
{
    for (int i = 1; i < 8; i += 2) {
        // Index -1 empties the list, and the list stays disabled until setRowEnabled turns it back
        // on.
        cmbNote[i]->setCurrentIndex(-1);
        cmbNote[i]->setEnabled(false);
    }
}

void frmBarCodePrintSet::noteChosen(int index)
{
    // At most two rows are used, so that the rows on both sides of a used row stay within reach.
    const int row = index / 2;
    if (!isBlank(index)) {
        // Choosing a text locks rows that are too far away: row 0 locks rows 2 and 3, row 1 locks
        // row 3, row 2 locks row 0, and row 3 locks rows 0 and 1.
        switch (row) {
        case 0: setRowEnabled(2, false); setRowEnabled(3, false); break;
        case 1: setRowEnabled(3, false); break;
        case 2: setRowEnabled(0, false); break;
        case 3: setRowEnabled(0, false); setRowEnabled(1, false); break;
        }
    } else if (rowBlank(row)) {
        switch (row) {
        case 0:
            setRowEnabled(2, true);
            if (rowBlank(1))
                setRowEnabled(3, true);
            break;
        case 1:
            if (rowBlank(0))
                setRowEnabled(3, true);
            break;
        case 2:
            if (rowBlank(3))
                setRowEnabled(0, true);
            break;
        case 3: setRowEnabled(1, true); break;
        }
    } else {
        // The row still holds a text on its other side, so nothing changes.
        return;
    }
    // setRowEnabled may have re-enabled right lists, so zoom mode clears them again.
    if (chkFontZoom->isChecked())
        clearRightLists();
}

void frmBarCodePrintSet::btnSave_Click()
{
    if (!kw::controls::EndPendingInput(this)) return;   // what is being typed, with its rules
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("바코드인쇄_폰트확대"),
                              chkFontZoom->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put(QStringLiteral("규격인쇄안함"), chkNormSkip->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const int item = cmbPaperList->currentIndex();
    put(QStringLiteral("CUSTOM_용지"), QString::number(item));
    // Measurements are stored only for the user sheet; a predefined sheet stores just its index.
    if (item == 0)
        for (int b = 0; b < 8; ++b)
            if (kMeasureKeys[b])
                put(S(kMeasureKeys[b]), txtField[b]->text());
    put(QStringLiteral("CUSTOM_여백위"), txtField[4]->text());
    put(QStringLiteral("CUSTOM_여백좌"), txtField[5]->text());

    int start = 0;
    // The first enabled list with a text decides the first saved row, and a start of 6 is moved to
    // 4 so that four lists remain to save; for example, used rows 1 and 2 give start 2, so notes 1
    // to 4 come from lists 2 to 5.
    for (int i = 0; i < 8; ++i)
        if (cmbNote[i]->isEnabled() && !isBlank(i)) {
            start = i - i % 2;
            break;
        }
    if (start == 6)
        start = 4;
    int n = 1;
    for (int i = start; i < 8 && n <= 4; ++i, ++n)
        put(noteKey(n), cmbNote[i]->currentText().trimmed());
    for (; n <= 4; ++n)
        put(noteKey(n), QString());

    // The layout code tells loadSettings where note 1 goes back: used rows 1 and 2 give 4, which
    // maps to list 2; row 3 alone gives 6, which maps to list 4; no used row gives 1.
    int code = 1;
    if (rowUsed(0)) code = 2;
    else if (rowUsed(1)) code = rowUsed(2) ? 4 : 3;
    else if (rowUsed(3)) code = 6;
    else if (rowUsed(2)) code = 5;
    put(noteKey(5), QString::number(code));
    accept();
}
