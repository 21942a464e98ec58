/*
 * Builds a project draft from chosen photos: the path helpers settle the root folder, one service
 * lists its photos, and another suggests a shooting type from a small sample. Both services are
 * passed in as functions, so callers can replace them.
 */
#include "library/EvenlySpaced.h"
#include "library/ProjectIntakeSteps.h"
#include "library/TypeRecognition.h"
#include "model/CullError.h"
#include "model/FilePath.h"
#include "model/ShootingTypeCapabilities.h"
#include "scan/Enumerate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ProjectIntake {

namespace {

// The type recognition looks at no more photos of a new project than this.
constexpr qsizetype sampleLimit = 9;

} // namespace

Services Services::standard()
{
    return Services { Intake::enumerate,
        [](const QUrl &root, const QList<QUrl> &samples) { return GenreRecognition::infer(root, samples); } };
}

QString pathOf(const QUrl &url)
{
    return QDir::cleanPath(url.toLocalFile());
}

QUrl folderUrl(const QString &path)
{
    // The trailing slash makes relative URLs resolve inside the folder instead of beside it.
    return QUrl::fromLocalFile(prefixOf(path));
}

QString nameOf(const QString &path)
{
    return FilePath::lastComponent(QDir::cleanPath(path));
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

QString prefixOf(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Needs a non-empty list of absolute paths, since it starts from the first one and climbs until
// "/" at the latest.
QString commonFolder(const QStringList &paths)
{
    QString root = parentOf(paths.first());
    const auto holdsAll = [&] {
        // The slash keeps "/a/b" from seeming to hold "/a/bc/1.jpg"; with "/a/b/2.jpg" first, the
        // climb goes on to "/a".
        const QString prefix = prefixOf(root);
        return std::all_of(
            paths.cbegin(), paths.cend(), [&](const QString &path) { return path.startsWith(prefix); });
    };
    while (root != QStringLiteral("/") && !holdsAll())
        root = parentOf(root);
    return root;
}

QList<InputPhoto> list(const Services &services, const QString &folder, bool recursive)
{
    return services.enumerate(folderUrl(folder), recursive);
}

WeddingJob project(
    const QString &root, const QList<InputPhoto> &inputs, bool folder, const Services &services)
{
    WeddingJob job;
    job.root = folderUrl(root);
    job.recursive = folder;
    job.inputs = inputs;
    QList<QUrl> samples;
    const QString prefix = prefixOf(root);
    // For 100 inputs this takes indexes 0, 12, 24 and so on to 99. Each input path is appended to
    // the root, so it must be relative to it.
    for (const InputPhoto &input : evenlySpaced(inputs, sampleLimit))
        samples.append(QUrl::fromLocalFile(prefix + input.path));
    TypeSuggestion suggestion = services.infer(job.root, samples);
    // An unavailable type is replaced together with its text, so the two still agree.
    if (!ShootingTypes::available().contains(suggestion.type))
        suggestion = { ShootingType::general, QStringLiteral("按通用摄影导入，可在项目里修改。") };
    job.shootingType = suggestion.type;
    job.typeSuggestion = suggestion;
    job.folderImport = folder;
    return job;
}

} // namespace ProjectIntake
