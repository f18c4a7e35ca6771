#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>

namespace kw::ui {

namespace {

// Qt's text inputs type the text of any key that no shortcut took, Alt+N included. This filter hands
// such a key to the input again without its text: the input leaves it, and it goes on to the window.
class AltKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl+Alt is AltGr on some keyboards, which types its characters.
        if (!(k->modifiers() & Qt::AltModifier) || (k->modifiers() & Qt::ControlModifier)) return false;
        if (k->text().isEmpty() || !k->text().at(0).isPrint()) return false;
        if (!takesText(receiver)) return false;
        QKeyEvent bare(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                       k->nativeModifiers(), QString(), k->isAutoRepeat(), k->count());
        QCoreApplication::sendEvent(receiver, &bare);
        return true;
    }

private:
    static bool takesText(QObject* o)
    {
        return qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) ||
               qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o);
    }
};

} // namespace

QTranslator* installQtKoreanTexts()
{
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto* translator = new QTranslator(app);
    // qtbase holds the texts of the widgets and dialogs the windows use.
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString uiFontFamily()
{
    installFontSubstitutes();
    // The family the font matcher really takes for 굴림, spelt as the font names itself.
    return QFontInfo(QFont(QStringLiteral("굴림"))).family();
}

void installUiFont()
{
    QFont font = QApplication::font();
    font.setFamilies({uiFontFamily()});
    QApplication::setFont(font);
}

void installAltKeysTypeNothing()
{
    static QObject* installed = nullptr;
    auto* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new AltKeyFilter(app);
    app->installEventFilter(installed);
}

} // namespace kw::ui
