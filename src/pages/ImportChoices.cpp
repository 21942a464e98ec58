/*
 * Holds the rules of the import confirmation as stateless functions of the preview and the typed
 * count text. The count passes through parseCount, whose result countAccepted judges, and
 * canConfirm joins that verdict with the presence of items. The other functions read the preview
 * alone to build the texts and to decide which controls appear.
 */
#include "pages/ImportChoices.h"

#include <algorithm>
#include <limits>

namespace ImportChoices {

std::optional<int> parseCount(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Covers the empty text and a lone sign, which the digit loop below would otherwise turn into
    // 0.
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number, so that the lowest `int` fits as well.
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t digit = text[at].unicode();
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        // Checking the bound after each digit keeps the next multiplication far inside 64 bits,
        // however long the text is. For "2147483648" the value ends at -2147483648 and passes this
        // check; the check after the loop then rejects it, while "-2147483648" is accepted.
        value = value * 10 - (digit - u'0');
        if (value < lowest)
            return std::nullopt;
    }
    if (!negative && -value > highest)
        return std::nullopt;
    return int(negative ? value : -value);
}

bool countAccepted(const QString &text)
{
    if (text.isEmpty())
        return true;
    const std::optional<int> count = parseCount(text);
    return count && *count >= 1;
}

bool canConfirm(const ImportPreview &preview, const QString &count)
{
    return !preview.items.isEmpty() && countAccepted(count);
}

QString summary(const ImportPreview &preview, const QLocale &locale)
{
    qint64 photos = 0;
    for (const ProjectSummary &item : preview.items)
        photos += item.inputCount;
    return QStringLiteral("%1 个项目 · %2 张").arg(preview.items.size()).arg(locale.toString(photos));
}

QString photoCount(int count, const QLocale &locale)
{
    return locale.toString(count) + QStringLiteral(" 张");
}

bool asksTypeAndCount(const ImportPreview &preview)
{
    // Both sizes must be 1, so a single item without a prepared project asks for nothing.
    return preview.items.size() == 1 && preview.prepared.projects.size() == 1;
}

const QList<ShootingType> &offeredTypes()
{
    static const QList<ShootingType> types = [] {
        QList<ShootingType> list = allCases<ShootingType>();
        list.removeAll(ShootingType::animal);
        list.removeAll(ShootingType::plant);
        return list;
    }();
    return types;
}

bool offersLooks(const ImportPreview &preview)
{
    return !preview.portraitLooks && (preview.urls.size() > 1 || preview.canSplit);
}

std::optional<QString> splitTitle(const ImportPreview &preview)
{
    if (!preview.canSplit || preview.portraitLooks)
        return std::nullopt;
    return preview.splitParent ? QStringLiteral("合为一个项目") : QStringLiteral("按一级子文件夹分单");
}

bool notesLooseFiles(const ImportPreview &preview)
{
    return std::any_of(preview.items.cbegin(), preview.items.cend(),
        [](const ProjectSummary &item) { return item.projectTitle.has_value(); });
}

} // namespace ImportChoices
