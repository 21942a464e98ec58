#include "model/FilePath.h"
#include "publish/PublishPipeline.h"

#include <QTextBoundaryFinder>

namespace PublishPipeline {

namespace {

// A name keeps at most this many user-perceived characters and this many bytes in UTF-8, whichever
// limit comes first: with "-N" and ".jpg" added, every file and folder name stays under the file
// systems' 255 bytes, whatever script or emoji it is written in.
constexpr int maximumNameCharacters = 80;
constexpr qsizetype maximumNameBytes = 200;

bool forbidden(QChar c)
{
    static const QString characters = QStringLiteral("/\\:*?\"<>|");
    return c.isNull() || characters.contains(c);
}

// The longest start of the text, cut between user-perceived characters (grapheme clusters), within
// both limits.
QString capped(const QString &text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    int characters = 0;
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary()) {
        bytes += QStringView(text).mid(kept, at - kept).toUtf8().size();
        if (++characters > maximumNameCharacters || bytes > maximumNameBytes)
            break;
        kept = at;
    }
    return text.left(kept);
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
    // chosen folder. A single user-perceived character longer than the byte limit leaves nothing.
    name = capped(name);
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("image");
    return name;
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
