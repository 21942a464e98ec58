#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>

// Every closed vocabulary of the model is an `enum class` with one table, specialised next to it:
//
//     template<> struct EnumTable<Topic> {
//         static constexpr EnumEntry<Topic> entries[] = {{Topic::maleSolo, "男单"}, ...};
//     };
//
// The table lists every case in declaration order with its stored text (UTF-8) and, for the few
// enumerations that have one, a display name. Everything below derives from that table: the stored
// text, the case of a text (exact code-unit match, no trimming or folding), the list of all cases and
// the hash. Enumerations whose stored value is an integer use IntEnumEntry instead.
//
// Thread contract: all accessors are pure; their lookup tables are built once on first use
// (thread-safe static initialisation) and only read afterwards.

template <class E> struct EnumEntry {
    E value;
    const char *text;
    const char *display = nullptr; // nullptr: the display name is the stored text
};

template <class E> struct IntEnumEntry {
    E value;
    int raw;
};

template <class E> struct EnumTable;

template <class E>
concept TabledEnum = std::is_enum_v<E> && requires
{
    EnumTable<E>::entries[0].value;
};

template <class E>
concept TextEnum = TabledEnum<E> && requires
{
    {
        EnumTable<E>::entries[0].text
        } -> std::convertible_to<const char *>;
};

template <class E>
concept IntEnum = TabledEnum<E> && requires
{
    {
        EnumTable<E>::entries[0].raw
        } -> std::convertible_to<int>;
};

namespace EnumTextDetail {

template <class E> constexpr bool inDeclarationOrder()
{
    std::size_t i = 0;
    for (const auto &entry : EnumTable<E>::entries) {
        if (static_cast<std::size_t>(entry.value) != i++)
            return false;
    }
    return true;
}

template <class E> constexpr std::size_t caseCount()
{
    static_assert(inDeclarationOrder<E>(), "an enumeration table must list every case in declaration order");
    return std::size(EnumTable<E>::entries);
}

} // namespace EnumTextDetail

// Every case in declaration order.
template <TabledEnum E> const QList<E> &allCases()
{
    static const QList<E> cases = [] {
        QList<E> list;
        list.reserve(EnumTextDetail::caseCount<E>());
        for (const auto &entry : EnumTable<E>::entries)
            list.append(entry.value);
        return list;
    }();
    return cases;
}

// The stored text of a case.
template <TextEnum E> QString rawValue(E value)
{
    static const QList<QString> texts = [] {
        QList<QString> list;
        list.reserve(EnumTextDetail::caseCount<E>());
        for (const auto &entry : EnumTable<E>::entries)
            list.append(QString::fromUtf8(entry.text));
        return list;
    }();
    return texts.at(static_cast<qsizetype>(value));
}

// The case whose stored text is exactly `text`, or no value.
template <class E>
requires TextEnum<E> std::optional<E> fromRawValue(const QString &text)
{
    static const QHash<QString, E> byText = [] {
        QHash<QString, E> hash;
        for (const auto &entry : EnumTable<E>::entries)
            hash.insert(QString::fromUtf8(entry.text), entry.value);
        return hash;
    }();
    const auto found = byText.constFind(text);
    if (found == byText.constEnd())
        return std::nullopt;
    return *found;
}

// The integer value of a case of an integer-valued enumeration.
template <IntEnum E> int rawValue(E value)
{
    static_assert(EnumTextDetail::caseCount<E>() > 0);
    return EnumTable<E>::entries[static_cast<std::size_t>(value)].raw;
}

// The case of an integer-valued enumeration with exactly that value, or no value.
template <class E>
requires IntEnum<E> std::optional<E> fromRawValue(int raw)
{
    for (const auto &entry : EnumTable<E>::entries) {
        if (entry.raw == raw)
            return entry.value;
    }
    return std::nullopt;
}

// The display name of an enumeration that has display names (the stored text where the table gives none).
template <TextEnum E>
requires EnumTable<E>::hasDisplayNames QString displayName(E value)
{
    static const QList<QString> names = [] {
        QList<QString> list;
        list.reserve(EnumTextDetail::caseCount<E>());
        for (const auto &entry : EnumTable<E>::entries)
            list.append(QString::fromUtf8(entry.display ? entry.display : entry.text));
        return list;
    }();
    return names.at(static_cast<qsizetype>(value));
}

// A case hashes as its stored text.
template <TextEnum E> size_t qHash(E value, size_t seed) noexcept
{
    return qHash(rawValue(value), seed);
}
