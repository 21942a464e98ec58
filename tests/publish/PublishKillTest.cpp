// A publish run killed at any moment, as a crash, a power loss or quitting mid-run ends it: no output
// under a final name is ever a part of a picture, and the next run through the same folders removes
// the temporary files the killed ones left.

#include "imaging/ImageCompleteness.h"
#include "imaging/ImageSource.h"
#include "model/TemporaryFiles.h"
#include "publish/PublishTarget.h"

#include "QtPrinters.h"
#include "TestImages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

namespace {

constexpr int kills = 20;
constexpr int sourceCount = 4;

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// Whether the status of every file below the folder last changed before the clock now.
bool allChangedBefore(const QString &folder)
{
    const timespec now = TemporaryFiles::clockNow();
    for (const QString &file : filesBelow(folder)) {
        struct stat status;
        if (::lstat(QFile::encodeName(file).constData(), &status) == 0
            && (status.st_ctim.tv_sec > now.tv_sec
                || (status.st_ctim.tv_sec == now.tv_sec && status.st_ctim.tv_nsec >= now.tv_nsec)))
            return false;
    }
    return true;
}

// Every file under a final name not `checked` before is a whole JPEG of its target's size (a run never
// changes a file once it has its name); returns the temporary files.
QStringList checkOutputs(const QString &root, QSet<QString> &checked, const std::string &when)
{
    QStringList temporary;
    for (const QString &file : filesBelow(root)) {
        const QString name = QFileInfo(file).fileName();
        if (TemporaryFiles::matches(TemporaryFiles::Pattern::folder, name)) {
            temporary.append(file);
            continue;
        }
        if (checked.contains(file))
            continue;
        checked.insert(file);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg"))) << when << ": " << file.toStdString();
        const std::optional<ImageSource> source = ImageSource::open(file);
        EXPECT_TRUE(source && source->type() == ImageType::jpeg && firstImageComplete(*source))
            << when << ": " << file.toStdString();
        const QSize size = QImageReader(file).size();
        const bool tall = file.contains(QStringLiteral("/douyin-916/"));
        const PublishSpec spec = PublishTargets::spec(tall ? PublishTarget::douyin916 : PublishTarget::xhs34);
        EXPECT_EQ(size, QSize(spec.width, spec.height)) << when << ": " << file.toStdString();
        EXPECT_FALSE(QImageReader(file).read().isNull()) << when << ": " << file.toStdString();
    }
    return temporary;
}

TEST(PublishKill, KilledAtRandomMomentsLeavesNoBrokenOutputAndTheNextRunNoTemporaryFile)
{
    QTemporaryDir sources, output;
    QStringList arguments = { output.path(), QStringLiteral("婚礼") };
    for (int i = 0; i < sourceCount; ++i) {
        // Noise, so that the outputs are large and their writes take a while.
        const QString path = sources.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
        TestImages::writeFile(path, TestImages::jpeg(TestImages::noise(600 + 10 * i, 800), 90));
        arguments.append(path);
    }

    std::mt19937 random(82);
    std::uniform_int_distribution<int> delay(0, 150);
    QSet<QString> checked;
    QStringList left; // by the last killed run
    int leftovers = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string when = "kill " + std::to_string(kill);
        while (!allChangedBefore(output.path()))
            QThread::msleep(5);
        QProcess helper;
        helper.start(QStringLiteral(SV_PUBLISH_HELPER), arguments);
        ASSERT_TRUE(helper.waitForStarted());
        // From its first finished output on, it is at work; the kill lands anywhere in what follows.
        QByteArray said;
        while (!said.contains("done") && helper.state() == QProcess::Running) {
            helper.waitForReadyRead(1'000);
            said += helper.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("done")) << helper.readAllStandardError().toStdString();
        // By then it has removed what the run killed before it left.
        for (const QString &file : left)
            EXPECT_FALSE(QFileInfo::exists(file)) << when << ": " << file.toStdString();
        QThread::msleep(unsigned(delay(random)));
        helper.kill();
        helper.waitForFinished(-1);
        left = checkOutputs(output.path(), checked, when);
        leftovers += int(left.size());
    }
    // The seeded kills are meant to catch writes midway; without a leftover the cleanup went untested.
    EXPECT_GT(leftovers, 0);

    // A run that starts after all of that ends whole and leaves nothing of the killed ones behind.
    while (!allChangedBefore(output.path()))
        QThread::msleep(5);
    QProcess next;
    next.start(QStringLiteral(SV_PUBLISH_HELPER), arguments);
    ASSERT_TRUE(next.waitForFinished(60'000));
    ASSERT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_EQ(checkOutputs(output.path(), checked, "the next run"), QStringList());
}

} // namespace
