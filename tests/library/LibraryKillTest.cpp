// A program killed at any moment, as a crash or a power loss ends it: what it acknowledged stays, no
// original is damaged, and what it left behind is gone after the next start.

#include "library/ProjectLibrary.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "imaging/ImageCompleteness.h"
#include "imaging/ImageSource.h"
#include "model/TemporaryFiles.h"
#include "model/UuidText.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <map>
#include <random>

#include <sys/stat.h>

namespace {

constexpr int kills = 20;
constexpr int photoCount = 12;

QUuid project(int index)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000%1").arg(index));
}

// A small picture of its own for each photo, so that a mixed-up file shows.
QImage picture(int index)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 29 % 360, 200, 220));
    QPainter painter(&image);
    painter.fillRect(index * 4 % 48, 8, 12, 24, Qt::black);
    return image;
}

// The helper's output lines so far, read through its pipe (also after it was killed).
struct Helper {
    QProcess process;
    QStringList lines;

    void start(const QStringList &arguments)
    {
        process.start(QStringLiteral(SV_LIBRARY_HELPER), arguments);
        process.waitForStarted();
    }
    void read()
    {
        lines += QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The number of the last cycle whose save was reported, or -1.
    int lastSaved() const
    {
        int last = -1;
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("saved ")))
                last = line.mid(6).toInt();
        }
        return last;
    }
};

// Whether the time the status of anything below the folders last changed is before the clock now.
bool allChangedBefore(const QStringList &folders, const timespec &now)
{
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat status;
            if (::lstat(QFile::encodeName(it.next()).constData(), &status) == 0
                && (status.st_ctim.tv_sec > now.tv_sec
                    || (status.st_ctim.tv_sec == now.tv_sec && status.st_ctim.tv_nsec >= now.tv_nsec)))
                return false;
        }
    }
    return true;
}

using LibraryKill = LibraryTest;

TEST_F(LibraryKill, KilledAtRandomMomentsLosesNothingAndTheNextRunLeavesNothingBehind)
{
    const QString photos = scratch(QStringLiteral("photos"));
    ASSERT_TRUE(QDir().mkpath(photos));
    std::map<QString, QImage> pixels;
    for (int i = 0; i < photoCount; ++i) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(picture(i).save(photos + u'/' + name, "JPEG", 90));
        pixels[name] = QImage(photos + u'/' + name);
    }

    // The library as a first run leaves it: each of the three projects saved once.
    std::map<QUuid, QString> acknowledged;
    {
        Helper first;
        first.start({ QStringLiteral("churn"), QStringLiteral("init"), QStringLiteral("3"), photos });
        ASSERT_TRUE(first.process.waitForFinished(60'000));
        ASSERT_EQ(first.process.exitCode(), 0) << first.process.readAllStandardError().toStdString();
        for (int p = 0; p < 3; ++p)
            acknowledged[project(p)] = QStringLiteral("init-%1").arg(p);
    }

    std::mt19937 random(72);
    std::uniform_int_distribution<int> delay(0, 120);
    for (int kill = 0; kill < kills; ++kill) {
        const QString run = QString::number(kill);
        Helper helper;
        helper.start({ QStringLiteral("churn"), run, QStringLiteral("0"), photos });
        // From its first finished save on, it is at work; the kill lands anywhere in what follows.
        while (helper.lastSaved() < 0 && helper.process.state() == QProcess::Running) {
            helper.process.waitForReadyRead(1'000);
            helper.read();
        }
        ASSERT_GE(helper.lastSaved(), 0) << helper.process.readAllStandardError().toStdString();
        QThread::msleep(unsigned(delay(random)));
        helper.process.kill();
        helper.process.waitForFinished(-1);
        helper.read();

        // A save counts once the helper reported it; the save it was in may have finished unreported.
        const int last = helper.lastSaved();
        for (int cycle = 0; cycle <= last; ++cycle)
            acknowledged[project(cycle % 3)] = run + u'-' + QString::number(cycle);
        const int inFlight = last + 1;
        const std::string when = "kill " + run.toStdString() + " after save " + std::to_string(last);
        ASSERT_NO_THROW(ProjectLibrary::projects()) << when;
        for (int p = 0; p < 3; ++p) {
            const QString title = ProjectLibrary::load(project(p)).projectTitle.value_or(QString());
            const bool next = inFlight % 3 == p && title == run + u'-' + QString::number(inFlight);
            EXPECT_TRUE(title == acknowledged[project(p)] || next) << when << ": " << title.toStdString();
            if (next)
                acknowledged[project(p)] = title;
        }
        for (const auto &[name, expected] : pixels) {
            const QString file = photos + u'/' + name;
            const std::optional<ImageSource> source = ImageSource::open(file);
            EXPECT_TRUE(source && firstImageComplete(*source)) << when << ": " << name.toStdString();
            EXPECT_EQ(QImage(file), expected) << when << ": " << name.toStdString();
        }
    }

    // Names that are not recognisably ours stay, whatever their age.
    const QStringList decoys = { photos + QStringLiteral("/notes.tmp-notes"),
        photos + QStringLiteral("/sv-tmp-") + uuidText(QUuid::createUuid()).toLower(),
        path(QStringLiteral("notes.tmp-notes")) };
    for (const QString &decoy : decoys) {
        QFile file(decoy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // A run that starts after all of that: its first library operation and its sync leave nothing.
    while (!allChangedBefore({ root(), photos }, TemporaryFiles::clockNow()))
        QThread::msleep(5);
    Helper next;
    next.start({ QStringLiteral("churn"), QStringLiteral("next"), QStringLiteral("1"), photos });
    ASSERT_TRUE(next.process.waitForFinished(60'000));
    ASSERT_EQ(next.process.exitCode(), 0) << next.process.readAllStandardError().toStdString();

    QSet<QString> named { QStringLiteral("project-library.json"), QStringLiteral("project-library.lock"),
        QStringLiteral("Projects"), QStringLiteral("notes.tmp-notes") };
    QSet<QString> jobs;
    const nlohmann::json catalog = catalogDocument();
    for (const nlohmann::json &entry : catalog.at("entries")) {
        const QString id = QString::fromStdString(entry.at("summary").at("id").get<std::string>());
        named.insert(id);
        jobs.insert(id + u'-' + QString::fromStdString(entry.at("generation").get<std::string>()) + ".json");
    }
    const QStringList stored = jobFiles();
    EXPECT_EQ(QSet<QString>(stored.cbegin(), stored.cend()), jobs);
    for (const QString &name : QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(named.contains(name)) << name.toStdString();
    QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        EXPECT_FALSE(TemporaryFiles::matches(TemporaryFiles::Pattern::beside, name)) << name.toStdString();
    }
    QStringList expectedPhotos;
    for (const auto &[name, image] : pixels)
        expectedPhotos.append(name);
    expectedPhotos += { QStringLiteral("notes.tmp-notes"), QFileInfo(decoys[1]).fileName() };
    expectedPhotos.sort();
    EXPECT_EQ(QDir(photos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        expectedPhotos);
    for (const auto &[name, expected] : pixels)
        EXPECT_EQ(QImage(photos + u'/' + name), expected) << name.toStdString();
}

} // namespace
