/*
 * Compares two names with a collator that each thread builds on its first call and then reuses;
 * names differing only in case compare as 0.
 */
#include "model/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

int naturalCompare(const QString &a, const QString &b)
{
    thread_local const QCollator collator = [] {
        QCollator made { QLocale(QLocale::English, QLocale::UnitedStates) };
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b);
}
