// Renders a form with every input control, then the same form with the calendar popup and with the
// period quick-pick popup open, to PNG files for people to look at. Run under Xvfb:
//   xvfb-run -s "-screen 0 1024x768x24" controls_gallery <folder>
#include "controls/FrmCalendar.h"
#include "controls/FrmEasyDate.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "controls/cTTips.h"
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Output folder for the PNG files; the first command-line argument replaces it.
QString g_out = QStringLiteral("/tmp");

// The form and, when given, a popup over it, as the screen shows them.
void shoot(QWidget* form, QWidget* popup, const QString& name)
{
    // One round of events, so pending paints and moves land before the grab.
    QApplication::processEvents();
    QRect area = form->frameGeometry();
    // The grabbed area covers both windows, even where the popup sticks out past the form.
    if (popup) area = area.united(popup->frameGeometry());
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || shot.toImage().allGray()) {
        // No screen to grab (offscreen platform): draw the windows themselves.
        shot = QPixmap(area.size());
        shot.fill(Qt::darkGray);
        QPainter p(&shot);
        // Each window's own rendering is drawn at its offset inside the area; whatever no window
        // covers stays dark gray.
        p.drawPixmap(form->geometry().topLeft() - area.topLeft(), form->grab());
        if (popup) p.drawPixmap(popup->geometry().topLeft() - area.topLeft(), popup->grab());
    }
    shot.save(g_out + "/" + name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1) g_out = QString::fromLocal8Bit(argv[1]);
    kw::ui::installFontSubstitutes();
    // The font is set before any control is built, so every control in the form takes it.
    QFont appFont(QStringLiteral("굴림"));
    appFont.setPointSize(9);
    QApplication::setFont(appFont);

    QWidget form;
    form.setObjectName("frmControlsGallery");
    form.setWindowTitle(QStringLiteral("입력 컨트롤"));
    auto* lay = new QFormLayout(&form);
    lay->setLabelAlignment(Qt::AlignRight);

    auto* htPay = new HCText;
    htPay->setObjectName("htPay");
    htPay->setAcceptType(1);
    htPay->setShowSeparate(true);
    htPay->setText("2500000");
    htPay->txtBox->setAlignment(Qt::AlignRight);
    lay->addRow(QStringLiteral("기본급"), htPay);

    auto* htRate = new HCText;
    htRate->setObjectName("htRate");
    htRate->setAcceptType(1);
    htRate->setShowSeparate(true);
    htRate->setDecPlace(2);
    htRate->setText("4.5");
    htRate->txtBox->setAlignment(Qt::AlignRight);
    lay->addRow(QStringLiteral("요율(%)"), htRate);

    auto* htName = new HCText;
    htName->setObjectName("htName");
    htName->setMaxLength(10);
    htName->setFocusEffect(true);
    htName->setText(QStringLiteral("홍길동"));
    lay->addRow(QStringLiteral("성명"), htName);

    auto* htTel = new HCText;
    htTel->setObjectName("htTel");
    htTel->setAcceptType(3);
    htTel->setText("02-1234-5678");
    lay->addRow(QStringLiteral("전화번호"), htTel);

    auto* htTime = new HCText;
    htTime->setObjectName("htTime");
    htTime->setAcceptType(4);
    htTime->setText("14:25");
    lay->addRow(QStringLiteral("시간"), htTime);

    auto* htFlat = new HCText;
    htFlat->setObjectName("htFlat");
    htFlat->setBorderStyle(0);
    htFlat->setAppearance(0);
    htFlat->setEdgeWidth(1);
    htFlat->setEdgeColor(0x808080);
    htFlat->setText(QStringLiteral("평면 테두리"));
    lay->addRow(QStringLiteral("비고"), htFlat);

    auto* hdIn = new HCDate;
    hdIn->setObjectName("hdIn");
    hdIn->setText("2024-05-15");
    lay->addRow(QStringLiteral("입사일"), hdIn);

    auto* htTerm = new HCTerm;
    htTerm->setObjectName("htTerm");
    htTerm->setText1("2024-05-01");
    htTerm->setText2("2024-05-31");
    lay->addRow(QStringLiteral("기간"), htTerm);

    auto* hcmb = new HCCombo;
    hcmb->setObjectName("hcmbSex");
    hcmb->setAutoShowItem(false);
    hcmb->AddItem(QStringLiteral("남"), -1, "1");
    hcmb->AddItem(QStringLiteral("여"), -1, "2");
    hcmb->FindCODE("2", true);
    lay->addRow(QStringLiteral("성별"), hcmb);

    auto* htFamily = new HCText;
    htFamily->setObjectName("htField_19");
    htFamily->setAcceptType(1);
    htFamily->setText("2");
    lay->addRow(QStringLiteral("부양가족"), htFamily);

    // Fixed size and place, so each run frames the same screen area.
    form.resize(420, 330);
    form.move(40, 40);
    form.show();
    form.activateWindow();
    htName->SetFocus();

    cTTips tips;
    tips.Add(QStringLiteral("배우자와 자녀,자신을 제외한 부양가족수 입니다.(부모, 형제, 자매 등등)"), htFamily->hwnd());
    auto tip = tips.Item(1);
    // Colors are packed as red + 256 × green + 65536 × blue: the back color is red 255, green 255,
    // blue 225 (14811135), the text color red 34, green 34, blue 255.
    tip->setBackColor(255 + 256 * 255 + 65536 * 225);
    tip->setTextColor(34 + 256 * 34 + 65536 * 255);
    tip->SetMargins(5, 5, 5, 5);
    tip->setMaxTipWidth(200);

    // The shots run from timers inside app.exec: 400 ms after start the bare form, then the tip
    // shown 10 px right of the family box's top-left corner and shot 200 ms later.
    QTimer::singleShot(400, [&] {
        shoot(&form, nullptr, "controls_form.png");
        tip->showTip(htFamily->mapToGlobal(QPoint(10, 0)));
        QTimer::singleShot(200, [&] {
            shoot(&form, tip->tipWindow(), "controls_tooltip.png");
            // The tip window alone is saved too, before the tip is hidden.
            tip->tipWindow()->grab().save(g_out + "/tip.png");
            tip->hideTip();
            // Each popup's timer is armed before the call that opens it: the popup is found as the
            // active modal widget, and if the call runs it modally it returns only after the
            // timer's reject closes it.
            QTimer::singleShot(0, [&] {
                QTimer::singleShot(400, [&] {
                    // With no modal calendar up after 400 ms, no shot is taken and nothing reports
                    // it.
                    auto* cal = qobject_cast<FrmCalendar*>(QApplication::activeModalWidget());
                    if (cal) {
                        shoot(&form, cal, "controls_calendar.png");
                        cal->grab().save(g_out + "/FrmCalendar.png");
                        cal->reject();
                    }
                });
                hdIn->cmdCaln_Click();
                // Armed once the calendar call has returned, so it catches the quick-pick popup
                // opened by the next call.
                QTimer::singleShot(400, [&] {
                    auto* easy = qobject_cast<FrmEasyDate*>(QApplication::activeModalWidget());
                    if (easy) {
                        shoot(&form, easy, "controls_easydate.png");
                        easy->grab().save(g_out + "/FrmEasyDate.png");
                        easy->reject();
                    }
                });
                htTerm->setEasyDateShowPos(0);
                htTerm->cmdAdvn_Click();
                // Quit is queued only after the quick-pick call returns, so both popups get their
                // chance to be shot before the loop ends.
                QTimer::singleShot(100, &app, &QApplication::quit);
            });
        });
    });
    // The event loop runs every timer above; its result becomes the exit code.
    return app.exec();
}
