/*
 * Turns comma-separated classification identifiers into lowercase keys and gives each key a score.
 * scoreTable asks normalised for the underscore form, so a lookup in its table needs that form
 * too.
 */
#include "analysis/ClassificationLabels.h"

#include <QChar>

#include <cmath>

namespace ClassificationLabels {

namespace {

bool isSpaceOrTab(QChar c)
{
    // The tab is a control character, outside Separator_Space, so it needs its own test.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QStringList normalised(const QString &identifier, bool spacesToUnderscores)
{
    QStringList names;
    // Empty pieces are dropped before trimming, so a piece of spaces alone still gives an empty
    // name.
    for (const QString &piece : identifier.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = trimmedOfSpacesAndTabs(piece).toLower();
        if (spacesToUnderscores)
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
        names.append(name);
    }
    return names;
}

float comparable(float confidence)
{
    return std::isnan(confidence) ? 0.0f : confidence;
}

QHash<QString, float> scoreTable(const QList<ClassificationObservation> &labels)
{
    QHash<QString, float> scores;
    for (const ClassificationObservation &label : labels) {
        const float confidence = comparable(label.confidence);
        for (const QString &key : normalised(label.identifier, true)) {
            auto found = scores.find(key);
            // "Dog, Animal" at 0.4 and then "animal" at 0.7 leave dog at 0.4 and animal at 0.7; a
            // negative first score is stored as 0.
            if (found == scores.end())
                scores.insert(key, std::max(0.0f, confidence));
            else
                *found = std::max(*found, confidence);
        }
    }
    return scores;
}

} // namespace ClassificationLabels
