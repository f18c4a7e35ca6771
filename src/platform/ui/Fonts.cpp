#include "platform/ui/Fonts.h"
#include <QFont>
#include <QStringList>

namespace kw::ui {

void installFontSubstitutes()
{
    const QString gothic = QStringLiteral("NanumGothic");
    const QString coding = QStringLiteral("NanumGothicCoding");
    const QString myeongjo = QStringLiteral("NanumMyeongjo");
    QFont::insertSubstitutions(QStringLiteral("굴림"), {gothic, coding});
    QFont::insertSubstitutions(QStringLiteral("Gulim"), {gothic, coding});
    QFont::insertSubstitutions(QStringLiteral("돋움"), {gothic, coding});
    QFont::insertSubstitutions(QStringLiteral("Dotum"), {gothic, coding});
    // Qt tries substitutes in list order, so the 체/Che names list the coding font first and the
    // others list it second.
    QFont::insertSubstitutions(QStringLiteral("굴림체"), {coding, gothic});
    QFont::insertSubstitutions(QStringLiteral("GulimChe"), {coding, gothic});
    QFont::insertSubstitutions(QStringLiteral("돋움체"), {coding, gothic});
    // Batang takes NanumMyeongjo first, with NanumGothic behind it.
    QFont::insertSubstitutions(QStringLiteral("바탕"), {myeongjo, gothic});
    QFont::insertSubstitutions(QStringLiteral("Batang"), {myeongjo, gothic});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {gothic});
}

} // namespace kw::ui
