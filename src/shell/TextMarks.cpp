/*
 * Looks up each code point of a text and cuts the text at those that have a symbol. An empty
 * symbol means plain text, both in the lookup and in the finished runs.
 */
#include "shell/TextMarks.h"

namespace {

QString symbolFor(char32_t mark)
{
    switch (mark) {
    case U'↩':
        return QStringLiteral("return.left");
    case U'⚡':
        return QStringLiteral("bolt.fill");
    default:
        return {};
    }
}

} // namespace

namespace TextMarks {

QList<Run> runs(const QString &text)
{
    QList<Run> all;
    QString plain;
    for (const char32_t mark : text.toUcs4()) {
        const QString symbol = symbolFor(mark);
        if (symbol.isEmpty()) {
            plain += QString::fromUcs4(&mark, 1);
            continue;
        }
        // Text gathered so far goes out before the mark, and no empty run arises between
        // neighbouring marks: "a↩⚡" gives three runs.
        if (!plain.isEmpty())
            all.append({ std::exchange(plain, QString()), {} });
        all.append({ QString::fromUcs4(&mark, 1), symbol });
    }
    if (!plain.isEmpty())
        all.append({ plain, {} });
    return all;
}

bool hasMarks(const QString &text)
{
    for (const Run &run : runs(text)) {
        if (!run.symbol.isEmpty())
            return true;
    }
    return false;
}

} // namespace TextMarks
