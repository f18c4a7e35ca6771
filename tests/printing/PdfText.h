#pragma once
// Reads a printed PDF back: its text (pdftotext, layout kept, pages split at form feeds) and a page
// rendered to PNG (pdftoppm) for a person to look at.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of the text; pdftotext ends every page with a form feed.
inline QStringList pdfPages(const QString& pdf)
{
    QStringList pages = pdfText(pdf).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Saves page `page` (1-based) as <prefix>.png at 80 dpi.
inline bool pdfPagePng(const QString& pdf, int page, const QString& prefix)
{
    return QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                          QString::number(page), QStringLiteral("-singlefile"), pdf, prefix}) == 0;
}
