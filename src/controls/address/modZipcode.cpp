/*
 * Runs the address search window modally and hands back its pick, either as strings
 * (SearchZipcode) or written straight into two controls (FindZipcode). The helpers reach a
 * control's text through HCText, then QLineEdit, then a "Text" or "text" property.
 */
#include "controls/address/modZipcode.h"
#include "controls/HCText.h"
#include "controls/address/frmZipcode.h"
#include "core/ui/modFrmCtrl.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

QString controlText(QWidget* w)
{
    if (auto* h = qobject_cast<HCText*>(w)) return h->Text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    const QVariant v = w->property("Text");
    return v.isValid() ? v.toString() : w->property("text").toString();
}

void setControlText(QWidget* w, const QString& text)
{
    if (auto* h = qobject_cast<HCText*>(w)) {
        h->setText(text);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        return;
    }
    // setProperty returns false when "Text" is not a declared property, so the lowercase "text" is
    // tried next.
    if (!w->setProperty("Text", text)) w->setProperty("text", text);
}

void focusControl(QWidget* w)
{
    if (!w) return;
    if (auto* h = qobject_cast<HCText*>(w))
        h->SetFocus();
    else
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool SearchZipcode(const QString& searchWord, QString& outZip, QString& outAddr)
{
    QWidget* owner = QApplication::activeWindow();
    auto* form = new frmZipcode(owner);
    // The guard becomes null if the window is deleted while it is shown; then there is nothing to
    // read and the search counts as cancelled.
    QPointer<frmZipcode> guard(form);
    if (form->initForm(searchWord) == 2) ShowModalForm(form, owner);
    if (!guard) return false;
    // Post and Addr are read before Unload and delete end the window.
    const QString post = form->Post();
    const QString addr = form->Addr();
    form->Unload();
    delete form;
    if (post.isEmpty()) return false;
    outZip = post;
    outAddr = addr;
    return true;
}

void FindZipcode(QWidget* zipBox, QWidget* addrBox, QWidget* nextControl)
{
    if (!zipBox || !addrBox) return;
    QString zip;
    QString addr;
    if (SearchZipcode(controlText(zipBox), zip, addr)) {
        setControlText(zipBox, zip);
        setControlText(addrBox, addr);
        focusControl(nextControl);
    } else {
        focusControl(zipBox);
    }
}
