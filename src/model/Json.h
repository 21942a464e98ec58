#pragma once

#include "model/CullError.h"
#include "model/EnumText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

// The stored JSON form shared by every document of the program, on nlohmann-json.
//
// Reading is strict and all-or-nothing: a `JsonIn` cursor walks a parsed document and carries the key
// path it stands at (`photos[12].faces[0].appearance`); every typed getter either returns a value of
// exactly the expected JSON type or throws `JsonError` naming that path. Readers build their value only
// after every field parsed, so nothing is ever partly returned. Optional fields read as absent when the
// key is missing or null; keys a reader doesn't ask for are ignored.
//
// Writing: `toJson` overloads turn values into JSON (records add their own overloads next to their
// type); `writeJson` refuses any non-finite number, which nlohmann would silently write as null.
//
// Conventions: dates are doubles (seconds since 2001-01-01 UTC); UUIDs are upper-case strings, read in
// either case; enumerations are their stored texts; maps keyed by an enumeration or a UUID are flat arrays
// of alternating key and value.
//
// Thread contract: pure functions and value types; a JsonIn refers to (and must not outlive) the
// document it reads, and a cursor made by `at`, `find` or `element` also refers to the cursor it came from,
// so that the key path is only spelled out when an error names it.

// A document that can't be read or written. The message is a finished sentence naming the key path.
class JsonError : public CullError {
public:
    JsonError(const QString &path, const QString &message);

    const QString &path() const noexcept { return m_path; }

private:
    QString m_path;
};

namespace JsonDetail {
template <class T> struct ListElement {
    using type = void;
};
template <class T> struct ListElement<QList<T>> {
    using type = T;
};
template <class T> struct IsMap : std::false_type {
};
template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {
};
} // namespace JsonDetail

class JsonIn {
public:
    explicit JsonIn(const nlohmann::json &value, std::string path = {});
    // A cursor never owns its document: reading a temporary would leave it dangling.
    JsonIn(nlohmann::json &&, std::string = {}) = delete;

    const nlohmann::json &value() const { return *m_value; }
    QString path() const;

    // The value of a required key; fails when this isn't an object or the key is missing.
    JsonIn at(std::string_view key) const;
    // The value of an optional key; no value when the key is missing or null.
    std::optional<JsonIn> find(std::string_view key) const;
    // An element of an array; fails when this isn't an array or the index is past its end.
    JsonIn element(std::size_t index) const;

    bool toBool() const;
    int toInt() const;
    qint64 toInt64() const;
    quint64 toUInt64() const; // exactly from the JSON integer, never through a double
    double toDouble() const; // any finite JSON number
    QString toString() const;
    QUuid toUuid() const;
    QUrl toUrl() const; // an absolute URL, parsed strictly

    template <TextEnum E> E toEnum() const
    {
        const QString text = toString();
        if (const std::optional<E> value = fromRawValue<E>(text))
            return *value;
        fail(QStringLiteral("无法识别的值“%1”。"), text);
    }

    // The primitive or enumeration of type T (bool, int, qint64, quint64, double, QString, QUuid, QUrl,
    // enum), a QList of one of those, or a std::map of them (an object when keyed by text, else a flat
    // array).
    template <class T> T as() const;

    template <class T> T get(std::string_view key) const { return at(key).as<T>(); }

    template <class T> std::optional<T> getOptional(std::string_view key) const
    {
        if (const std::optional<JsonIn> field = find(key))
            return field->as<T>();
        return std::nullopt;
    }

    // Each element of an array, read by `read(const JsonIn &)`.
    template <class Read> auto list(Read read) const -> QList<std::invoke_result_t<Read, const JsonIn &>>
    {
        requireArray();
        QList<std::invoke_result_t<Read, const JsonIn &>> result;
        result.reserve(qsizetype(m_value->size()));
        for (std::size_t i = 0; i < m_value->size(); ++i)
            result.append(read(element(i)));
        return result;
    }

    template <class T> QList<T> listOf() const
    {
        return list([](const JsonIn &element) { return element.as<T>(); });
    }

    // An optional key read by `read(const JsonIn &)`.
    template <class Read>
    auto optional(std::string_view key, Read read) const
        -> std::optional<std::invoke_result_t<Read, const JsonIn &>>
    {
        if (const std::optional<JsonIn> field = find(key))
            return read(*field);
        return std::nullopt;
    }

    // A flat array of alternating key and value, key first; a later pair wins over an earlier one with
    // the same key. Fails on anything but an array of even length.
    template <class ReadKey, class ReadValue>
    auto flatMap(ReadKey readKey, ReadValue readValue) const
        -> std::map<std::invoke_result_t<ReadKey, const JsonIn &>,
            std::invoke_result_t<ReadValue, const JsonIn &>>
    {
        requireArray();
        if (m_value->size() % 2 != 0)
            fail(QStringLiteral("键值数组的元素个数必须为偶数。"));
        std::map<std::invoke_result_t<ReadKey, const JsonIn &>,
            std::invoke_result_t<ReadValue, const JsonIn &>>
            map;
        for (std::size_t i = 0; i < m_value->size(); i += 2)
            map.insert_or_assign(readKey(element(i)), readValue(element(i + 1)));
        return map;
    }

    // A JSON object keyed by text (maps keyed by photo id), each value read by `read(const JsonIn &)`.
    template <class Read>
    auto objectMap(Read read) const -> std::map<QString, std::invoke_result_t<Read, const JsonIn &>>
    {
        requireObject();
        std::map<QString, std::invoke_result_t<Read, const JsonIn &>> map;
        for (const auto &[key, value] : m_value->items())
            map.emplace(QString::fromStdString(key), read(JsonIn(value, this, key)));
        return map;
    }

    template <class K, class V> std::map<K, V> flatMapOf() const
    {
        return flatMap(
            [](const JsonIn &key) { return key.as<K>(); }, [](const JsonIn &value) { return value.as<V>(); });
    }

    // Throws the JsonError of this cursor: "数据格式错误（key path）：" and the problem. The message
    // shows each key of the path as `valueExcerpt` does; the error's path() keeps them whole. A problem
    // that quotes what was read takes it as `value`, put in place of its "%1" as an excerpt.
    [[noreturn]] void fail(const QString &problem) const;
    [[noreturn]] void fail(const QString &problem, const QString &value) const;

private:
    // A member of this object (`key` outlives the cursor: it is the document's own key) or an element of
    // this array.
    JsonIn(const nlohmann::json &value, const JsonIn *parent, std::string_view key);
    JsonIn(const nlohmann::json &value, const JsonIn *parent, std::size_t index);
    void appendPath(std::string &path, bool excerpts) const;
    void requireArray() const;
    void requireObject() const;

    const nlohmann::json *m_value;
    const JsonIn *m_parent = nullptr; // none for the cursor a reader starts from
    std::string_view m_key; // of a member
    std::size_t m_index = 0; // of an element
    bool m_element = false;
    std::string m_path; // the starting cursor's own path
};

template <class T> T JsonIn::as() const
{
    if constexpr (std::is_same_v<T, bool>)
        return toBool();
    else if constexpr (std::is_same_v<T, int>)
        return toInt();
    else if constexpr (std::is_same_v<T, qint64>)
        return toInt64();
    else if constexpr (std::is_same_v<T, quint64>)
        return toUInt64();
    else if constexpr (std::is_same_v<T, double>)
        return toDouble();
    else if constexpr (std::is_same_v<T, QString>)
        return toString();
    else if constexpr (std::is_same_v<T, QUuid>)
        return toUuid();
    else if constexpr (std::is_same_v<T, QUrl>)
        return toUrl();
    else if constexpr (TextEnum<T>)
        return toEnum<T>();
    else if constexpr (!std::is_void_v<typename JsonDetail::ListElement<T>::type>)
        return listOf<typename JsonDetail::ListElement<T>::type>();
    else if constexpr (JsonDetail::IsMap<T>::value && std::is_same_v<typename T::key_type, QString>)
        return objectMap([](const JsonIn &value) { return value.as<typename T::mapped_type>(); });
    else if constexpr (JsonDetail::IsMap<T>::value)
        return flatMapOf<typename T::key_type, typename T::mapped_type>();
    else
        static_assert(!sizeof(T), "no JSON reader for this type; read records with their own reader");
}

// A text read from a document as a message quotes it: its first 80 user-perceived characters (grapheme
// clusters, never split) followed by "…" when there are more, so that an alert stays short whatever a
// file holds. Names of files the photographer has to find are quoted whole, never through this.
QString valueExcerpt(const QString &text);

// Parses a whole document; fails with a JsonError on malformed JSON.
nlohmann::json parseJson(const QByteArray &bytes);

// Serialises a document; fails with a JsonError naming the first non-finite number.
QByteArray writeJson(const nlohmann::json &document);

template <class T>
requires std::is_arithmetic_v<T> nlohmann::json toJson(T value)
{
    return value;
}

inline nlohmann::json toJson(const QString &text)
{
    return text.toStdString();
}

nlohmann::json toJson(const QUuid &id);

// The absolute URL string, percent-encoded (non-ASCII folder names included).
nlohmann::json toJson(const QUrl &url);

template <TextEnum E> nlohmann::json toJson(E value)
{
    return rawValue(value).toStdString();
}

template <class T> nlohmann::json toJson(const QList<T> &list)
{
    nlohmann::json array = nlohmann::json::array();
    for (const T &element : list)
        array.push_back(toJson(element));
    return array;
}

template <class T> nlohmann::json toJson(const std::set<T> &set)
{
    nlohmann::json array = nlohmann::json::array();
    for (const T &element : set)
        array.push_back(toJson(element));
    return array;
}

// A map keyed by text is a JSON object; any other map (keyed by an enumeration or a UUID) is a flat
// array of alternating key and value, key first.
template <class K, class V> nlohmann::json toJson(const std::map<K, V> &map)
{
    if constexpr (std::is_same_v<K, QString>) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto &[key, value] : map)
            object[key.toStdString()] = toJson(value);
        return object;
    } else {
        nlohmann::json array = nlohmann::json::array();
        for (const auto &[key, value] : map) {
            array.push_back(toJson(key));
            array.push_back(toJson(value));
        }
        return array;
    }
}

// Writes `key` only when the value is present.
template <class T> void putOptional(nlohmann::json &object, const char *key, const std::optional<T> &value)
{
    if (value)
        object[key] = toJson(*value);
}
