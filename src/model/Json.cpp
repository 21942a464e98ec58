/*
 * Implements the reading cursor, its error reporting, and the parsing and serialising of whole
 * documents. A cursor made from another stores a pointer to it and its own key or index, and
 * appendPath climbs that chain when a path has to be spelled out. The typed getters check the
 * stored JSON type before they convert, so nlohmann's looser conversions never get a say, and
 * report a mismatch through fail. On the writing side, writeJson searches the whole document for a
 * bad number before it serialises anything.
 */
#include "model/Json.h"

#include "model/UuidText.h"

#include <QTextBoundaryFinder>

#include <cctype>
#include <cmath>
#include <limits>

namespace {

// Names the JSON type for an error message. Signed and unsigned integers share one name, since the
// difference is only how nlohmann stores them.
QString describe(const nlohmann::json &value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return QStringLiteral("null");
    case nlohmann::json::value_t::boolean:
        return QStringLiteral("布尔值");
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return QStringLiteral("整数");
    case nlohmann::json::value_t::number_float:
        return QStringLiteral("小数");
    case nlohmann::json::value_t::string:
        return QStringLiteral("字符串");
    case nlohmann::json::value_t::array:
        return QStringLiteral("数组");
    case nlohmann::json::value_t::object:
        return QStringLiteral("对象");
    default:
        return QStringLiteral("不支持的值");
    }
}

std::string keyExcerpt(std::string_view key)
{
    return valueExcerpt(QString::fromUtf8(key.data(), qsizetype(key.size()))).toStdString();
}

// nlohmann's reason for a malformed document, whose "; last read: '…'" quotes the token it stopped in (a
// whole string of the document, however long) as an excerpt.
QString parseFailure(const char *what)
{
    const QString reason = QString::fromUtf8(what);
    const QString opening = QStringLiteral("; last read: '");
    const qsizetype from = reason.indexOf(opening);
    if (from < 0)
        return reason;
    // The opening is 14 characters long, so an opening found at 40 puts the start of the token at
    // 54.
    const qsizetype start = from + opening.size();
    // The token can itself contain quotes, so its end is sought from the back: first the quote
    // before "; expected", then the last quote of all. A failed search gives -1, which is below
    // `start` and so leads to the next attempt.
    qsizetype end = reason.lastIndexOf(QStringLiteral("'; expected "));
    if (end < start)
        end = reason.lastIndexOf(u'\'');
    if (end < start)
        return reason;
    return reason.left(start) + valueExcerpt(reason.mid(start, end - start)) + reason.mid(end);
}

QString shownPath(const QString &path)
{
    return path.isEmpty() ? QStringLiteral("文档根") : path;
}

// Accepts only the bare 36-character form, with hyphens at 8, 13, 18 and 23 and hex digits of
// either case elsewhere. toUuid needs this check because QUuid::fromString also takes other
// spellings, such as one in braces.
bool isUuidText(const std::string &text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit is undefined for a negative char, which a byte of non-ASCII
        // text can be.
        if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Puts a key or an index in front of a path that names what lies below it.
void prependSegment(std::string &path, const std::string &segment)
{
    // An index attaches without a dot: "photos" before "[12].faces" gives "photos[12].faces",
    // while "faces" before "appearance" gives "faces.appearance".
    if (!path.empty() && path.front() != '[')
        path.insert(0, 1, '.');
    path.insert(0, segment);
}

// Whether a non-finite number lies below `value`; if so, `path` receives its key path and `shown` the
// same with each key as an excerpt. The paths are built only on the way back from a find, so that
// walking a large finite document costs no strings.
bool findNonFinite(const nlohmann::json &value, std::string &path, std::string &shown)
{
    // The number itself adds nothing to the paths; each level above puts its segment in front as
    // the calls return. For {"a": [1, NaN]} the array level makes "[1]" and the object level
    // "a[1]".
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (findNonFinite(value[i], path, shown)) {
                const std::string index = '[' + std::to_string(i) + ']';
                prependSegment(path, index);
                prependSegment(shown, index);
                return true;
            }
        }
    } else if (value.is_object()) {
        for (const auto &[key, member] : value.items()) {
            if (findNonFinite(member, path, shown)) {
                prependSegment(path, key);
                prependSegment(shown, keyExcerpt(key));
                return true;
            }
        }
    }
    return false;
}

} // namespace

JsonError::JsonError(const QString &path, const QString &message)
    : CullError(message)
    , m_path(path)
{
}

JsonIn::JsonIn(const nlohmann::json &value, std::string path)
    : m_value(&value)
    , m_path(std::move(path))
{
}

// The key is held as a view, not copied, so its characters must stay alive as long as the cursor
// is used.
JsonIn::JsonIn(const nlohmann::json &value, const JsonIn *parent, std::string_view key)
    : m_value(&value)
    , m_parent(parent)
    , m_key(key)
{
}

JsonIn::JsonIn(const nlohmann::json &value, const JsonIn *parent, std::size_t index)
    : m_value(&value)
    , m_parent(parent)
    , m_index(index)
    , m_element(true)
{
}

// Recurses to the starting cursor first, so segments are appended from the root down. With
// `excerpts` each key is shortened; indexes and the starting path are written whole.
void JsonIn::appendPath(std::string &path, bool excerpts) const
{
    if (!m_parent) {
        path += m_path;
    } else if (m_element) {
        m_parent->appendPath(path, excerpts);
        path += '[';
        path += std::to_string(m_index);
        path += ']';
    } else {
        m_parent->appendPath(path, excerpts);
        // No dot is written in front of the first key when the starting cursor has an empty path.
        if (!path.empty())
            path += '.';
        path += excerpts ? keyExcerpt(m_key) : std::string(m_key);
    }
}

QString JsonIn::path() const
{
    std::string path;
    appendPath(path, false);
    return QString::fromStdString(path);
}

void JsonIn::fail(const QString &problem) const
{
    std::string shown;
    appendPath(shown, true);
    // Both texts go into one arg call, which fills the places in a single pass. Chained calls
    // would also replace a "%2" that happened to occur inside a key.
    throw JsonError(path(),
        QStringLiteral("数据格式错误（%1）：%2").arg(shownPath(QString::fromStdString(shown)), problem));
}

void JsonIn::fail(const QString &problem, const QString &value) const
{
    fail(problem.arg(valueExcerpt(value)));
}

JsonIn JsonIn::element(std::size_t index) const
{
    requireArray();
    // The message counts from 1: index 3 in an array of 3 elements is reported as the missing 4th.
    if (index >= m_value->size())
        fail(QStringLiteral("数组只有 %1 个元素，缺少第 %2 个。").arg(m_value->size()).arg(index + 1));
    return JsonIn((*m_value)[index], this, index);
}

void JsonIn::requireArray() const
{
    if (!m_value->is_array())
        fail(QStringLiteral("应为数组，实为%1。").arg(describe(*m_value)));
}

void JsonIn::requireObject() const
{
    if (!m_value->is_object())
        fail(QStringLiteral("应为对象，实为%1。").arg(describe(*m_value)));
}

JsonIn JsonIn::at(std::string_view key) const
{
    requireObject();
    const auto found = m_value->find(key);
    // A temporary cursor for the absent key makes the error name that key instead of the object
    // around it. The value it carries is a placeholder that fail doesn't read.
    if (found == m_value->end())
        JsonIn(*m_value, this, key).fail(QStringLiteral("缺少必需的键。"));
    return JsonIn(*found, this, found.key());
}

std::optional<JsonIn> JsonIn::find(std::string_view key) const
{
    requireObject();
    const auto found = m_value->find(key);
    // Null counts as absent here, whereas `at` hands a null on and leaves it to the getter to
    // refuse it.
    if (found == m_value->end() || found->is_null())
        return std::nullopt;
    return JsonIn(*found, this, found.key());
}

bool JsonIn::toBool() const
{
    if (!m_value->is_boolean())
        fail(QStringLiteral("应为布尔值，实为%1。").arg(describe(*m_value)));
    return m_value->get<bool>();
}

int JsonIn::toInt() const
{
    const qint64 value = toInt64();
    // toInt64 has already refused non-integers, so just the narrower range is left to check:
    // 2147483648 gets through there and fails here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        fail(QStringLiteral("整数 %1 超出范围。").arg(value));
    return int(value);
}

qint64 JsonIn::toInt64() const
{
    // Unsigned values must be handled first, because is_number_integer is true for them too.
    // 9223372036854775808 would otherwise reach the signed conversion below and change its value.
    if (m_value->is_number_unsigned()) {
        const quint64 value = m_value->get<quint64>();
        if (value > quint64(std::numeric_limits<qint64>::max()))
            fail(QStringLiteral("整数 %1 超出范围。").arg(value));
        return qint64(value);
    }
    if (!m_value->is_number_integer())
        fail(QStringLiteral("应为整数，实为%1。").arg(describe(*m_value)));
    return m_value->get<qint64>();
}

quint64 JsonIn::toUInt64() const
{
    // nlohmann keeps every integer of 0 to 2^64 - 1 exactly; larger ones become floats, negative ones
    // signed integers: both are refused.
    if (m_value->is_number_unsigned())
        return m_value->get<quint64>();
    // Parsed non-negative integers are stored as unsigned; this takes a signed one, as a document
    // built in code can hold.
    if (m_value->is_number_integer() && m_value->get<qint64>() >= 0)
        return quint64(m_value->get<qint64>());
    fail(QStringLiteral("应为 0 到 18446744073709551615 之间的整数。"));
}

double JsonIn::toDouble() const
{
    // Integers pass as well as floats, so a whole number written without a decimal point can be
    // read as a double.
    if (!m_value->is_number())
        fail(QStringLiteral("应为数字，实为%1。").arg(describe(*m_value)));
    const double value = m_value->get<double>();
    if (!std::isfinite(value))
        fail(QStringLiteral("数字超出范围。"));
    return value;
}

QString JsonIn::toString() const
{
    if (!m_value->is_string())
        fail(QStringLiteral("应为字符串，实为%1。").arg(describe(*m_value)));
    return QString::fromStdString(m_value->get_ref<const std::string &>());
}

QUuid JsonIn::toUuid() const
{
    if (!m_value->is_string())
        fail(QStringLiteral("应为 UUID 字符串，实为%1。").arg(describe(*m_value)));
    const std::string &text = m_value->get_ref<const std::string &>();
    if (!isUuidText(text))
        fail(QStringLiteral("“%1”不是有效的 UUID。"), QString::fromStdString(text));
    // Latin-1 is enough here, since isUuidText has admitted nothing but hex digits and hyphens.
    return QUuid::fromString(QLatin1String(text.data(), qsizetype(text.size())));
}

QUrl JsonIn::toUrl() const
{
    const QString text = toString();
    const QUrl url(text, QUrl::StrictMode);
    // A text such as "/a/b" is a valid URL but has no scheme, so validity alone would let it
    // through.
    if (!url.isValid() || url.isRelative())
        fail(QStringLiteral("“%1”不是有效的绝对地址。"), text);
    return url;
}

QString valueExcerpt(const QString &text)
{
    constexpr int limit = 80;
    if (text.size() <= limit)
        return text; // no more characters than UTF-16 units
    // Clusters are found in a leading part only, so a long text costs no more than a short one; a
    // boundary before the part's end is exact, since a boundary depends on the text before it and on
    // the one character after it. Clusters too long for the part (stacks of combining marks) are looked
    // for in the whole text.
    constexpr qsizetype leadLength = 4096;
    for (const QStringView scope : { QStringView(text).left(leadLength), QStringView(text) }) {
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, scope.data(), scope.size());
        qsizetype end = 0;
        for (int count = 0; count < limit && end >= 0; ++count)
            end = clusters.toNextBoundary();
        // A boundary at the very end of the leading part may fall inside a cluster, so it isn't
        // trusted and the whole text is tried next. For 100 plain letters the 80th boundary is 80,
        // and the first 80 come back with "…".
        if (end >= 0 && end < scope.size())
            return text.left(end) + u'…';
        // The whole text was searched and holds at most 80 clusters, so nothing is cut: 80 emoji
        // of two units each end exactly at 160.
        if (scope.size() == text.size())
            return text;
    }
    return text;
}

nlohmann::json parseJson(const QByteArray &bytes)
{
    try {
        return nlohmann::json::parse(bytes.cbegin(), bytes.cend());
    } catch (const nlohmann::json::exception &error) {
        // The path is empty because a malformed document has no key to point at; the reason from
        // nlohmann tells the position.
        throw JsonError(QString(), QStringLiteral("数据不是有效的 JSON：%1").arg(parseFailure(error.what())));
    }
}

QByteArray writeJson(const nlohmann::json &document)
{
    // This has to come before dump, which raises no error for NaN or infinity.
    if (std::string path, shown; findNonFinite(document, path, shown)) {
        throw JsonError(QString::fromStdString(path),
            QStringLiteral("无法写入数据（%1）：数字必须是有限值。")
                .arg(shownPath(QString::fromStdString(shown))));
    }
    // dump throws when a string isn't valid UTF-8; the catch turns that into a JsonError, so
    // callers have one error type to handle.
    try {
        return QByteArray::fromStdString(document.dump());
    } catch (const nlohmann::json::exception &error) {
        throw JsonError(QString(), QStringLiteral("无法写入数据：%1").arg(QString::fromUtf8(error.what())));
    }
}

nlohmann::json toJson(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded).toStdString();
}

nlohmann::json toJson(const QUuid &id)
{
    return uuidText(id).toStdString();
}
