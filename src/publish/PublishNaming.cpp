#include "model/FilePath.h"
#include "publish/PublishPipeline.h"

#include <QTextBoundaryFinder>

namespace PublishPipeline {

namespace {

constexpr int maximumNameLength = 80; // user-perceived characters

bool forbidden(QChar c)
{
    static const QString characters = QStringLiteral("/\\:*?\"<>|");
    return c.isNull() || characters.contains(c);
}

// The first `count` user-perceived characters (grapheme clusters) of the text.
QString firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary()) {
        if (++seen == count)
            return text.left(at);
    }
    return text;
}

} // namespace

QString sanitize(const QString &text)
{
    QString name = text;
    for (QChar &c : name) {
        if (forbidden(c))
            c = u'-';
    }
    name = name.trimmed();
    // "." and ".." name the folder itself and its parent: a project so named would write beside the
    // chosen folder.
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("image");
    return firstCharacters(name, maximumNameLength);
}

QString fileName(const QString &pattern, const QString &project, PublishTarget target, int index,
    const PublishSource &source, const QDate &date)
{
    QString name = pattern;
    name.replace(QStringLiteral("{project}"), project);
    name.replace(QStringLiteral("{platform}"), PublishTargets::nameLabel(target));
    name.replace(QStringLiteral("{target}"), PublishTargets::folder(target));
    name.replace(QStringLiteral("{date}"), date.toString(QStringLiteral("yyyyMMdd")));
    name.replace(QStringLiteral("{index}"), QStringLiteral("%1").arg(index, 2, 10, QChar(u'0')));
    name.replace(QStringLiteral("{original}"), FilePath::stem(source.path));
    return sanitize(name) + QStringLiteral(".jpg");
}

int decodeSize(const std::set<PublishTarget> &targets)
{
    int longest = 0;
    for (const PublishTarget target : targets) {
        const PublishSpec spec = PublishTargets::spec(target);
        longest = std::max({ longest, spec.width, spec.height });
    }
    return std::clamp(int(longest * 1.5), 1600, 4096);
}

} // namespace PublishPipeline
