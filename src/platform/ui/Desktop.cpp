#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kw::ui {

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

} // namespace kw::ui
