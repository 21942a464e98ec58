/*
 * Provides sample jobs and ways to look at the data root directly on disk, so that tests can
 * compare what the library reports with what it stored. The sample values are derived from the
 * photo's number and so repeat from run to run.
 */
#include "LibraryFixture.h"

#include "library/LibrarySteps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

WeddingJob sampleJob(const QString &folder, int photoCount)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/%1/").arg(folder));
    for (int i = 1; i <= photoCount; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        // Photo 2, for example, is IMG_0002.JPG with size 1002, modified at 200 and captured at
        // 700000002.
        job.inputs.append(InputPhoto { .path = name, .size = 1000 + i, .modified = 100.0 * i });
        Photo photo;
        photo.path = name;
        photo.captured = 700000000.0 + i;
        photo.sharpness = 12.5;
        job.photos.append(photo);
    }
    return job;
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(file);
        // Links come first because isFile() follows them and would record the target's bytes.
        // Folders get no entry, so an added empty folder does not show.
        if (info.isSymLink()) {
            files.insert(relative, "-> " + info.symLinkTarget().toUtf8());
        } else if (info.isFile()) {
            QFile in(file);
            files.insert(relative, in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>"));
        }
    }
    return files;
}

void LibraryTest::TearDown()
{
    // A hook may refer to locals of the test that set it, so it must not outlast that test, even
    // one that stopped early.
    LibrarySteps::setHook({});
}

nlohmann::json LibraryTest::catalogDocument() const
{
    QFile in(path(QStringLiteral("project-library.json")));
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    return nlohmann::json::parse(in.readAll().toStdString());
}

QStringList LibraryTest::jobFiles() const
{
    return QDir(path(QStringLiteral("Projects"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
