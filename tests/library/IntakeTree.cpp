/*
 * Builds small trees of originals in a temporary folder and runs project preparation over them.
 * The tree methods turn relative names into paths through path() and write there, creating missing
 * parent folders on the way, so a test can call them in whatever order it likes. run() takes
 * snapshots before preparing and compares them afterwards, and failure() goes through run(), so a
 * refused import is held to the same rule that nothing on disk may change.
 */
#include "IntakeTree.h"

#include "ExifFixture.h"
#include "model/CullError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

void picture(const QString &path, const char *format)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A failed save ends only this helper: the calling loop goes on to its next name, with the
    // test already marked as failed.
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

} // namespace

// m_dir is declared before m_top in the class, so the folder exists by the time its canonical path
// is asked for; for a missing path that would be empty.
IntakeTree::IntakeTree()
    : m_top(QFileInfo(m_dir.path()).canonicalFilePath())
{
}

void IntakeTree::photos(const QStringList &relative)
{
    for (const QString &name : relative)
        picture(path(name), "JPEG");
}

void IntakeTree::rawPair(const QString &stem)
{
    for (const auto &[extension, format] : { std::pair { ".JPG", "JPEG" }, { ".CR2", "TIFF" } }) {
        const QString file = path(stem + QLatin1String(extension));
        picture(file, format);
        // Both files get the same model and capture time. The tags go in after the picture because
        // saving writes the file anew.
        ExifFixture::write(file,
            { { "Exif.Image.Model", std::string("X-T4") },
                { "Exif.Photo.DateTimeOriginal", std::string("2024:05:18 14:03:27") } });
    }
}

void IntakeTree::file(const QString &relative, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile out(path(relative));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

void IntakeTree::folder(const QString &relative)
{
    ASSERT_TRUE(QDir().mkpath(path(relative)));
}

void IntakeTree::link(const QString &relative, const QString &target)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    ASSERT_TRUE(QFile::link(path(target), path(relative)));
}

QString IntakeTree::path(const QString &relative) const
{
    return relative.isEmpty() ? m_top : m_top + u'/' + relative;
}

QUrl IntakeTree::folderUrl(const QString &relative) const
{
    return QUrl::fromLocalFile(path(relative) + u'/');
}

QUrl IntakeTree::url(const QString &relative) const
{
    return QUrl::fromLocalFile(path(relative));
}

QStringList inputPaths(const WeddingJob &job)
{
    QStringList paths;
    for (const InputPhoto &input : job.inputs)
        paths.append(
            input.path + (input.rawCompanion ? QStringLiteral(" + ") + input.rawCompanion->path : QString()));
    return paths;
}

ProjectIntake::Prepared IntakeTest::run(const QList<QUrl> &urls, bool split, bool looks,
    const QList<ProjectSummary> &existing, const ProjectIntake::Services &services)
{
    const QMap<QString, QByteArray> treeBefore = snapshot(tree.path());
    // Kept apart from the snapshot, which is an empty map for a missing folder and for an empty
    // one alike.
    const bool hadDataRoot = QFileInfo::exists(root());
    const QMap<QString, QByteArray> dataBefore = snapshot(root());
    // The guard also runs when prepare() throws, which is how failure() gets these checks.
    const auto unchanged = qScopeGuard([&] {
        EXPECT_EQ(snapshot(tree.path()), treeBefore);
        EXPECT_EQ(QFileInfo::exists(root()), hadDataRoot);
        EXPECT_EQ(snapshot(root()), dataBefore);
    });
    return ProjectIntake::prepare(urls, split, looks, existing, progress.callback(), services);
}

QString IntakeTest::failure(
    const QList<QUrl> &urls, bool split, bool looks, const ProjectIntake::Services &services)
{
    try {
        run(urls, split, looks, {}, services);
    } catch (const CullError &error) {
        return error.message();
    }
    // Reached only when nothing was thrown, so an unexpected success differs from the expected
    // sentence. Exceptions other than CullError pass through to the test.
    return QStringLiteral("<prepared>");
}
