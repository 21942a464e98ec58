/*
 * Runs whole exports from one temporary folder into another and compares the files on disk, the
 * returned attempt and the error messages. The Project fixture writes real files, records their
 * size and date in a job as a scan would, and starts the run; tests change files, job or options
 * after adding the photos and before running. Passing an earlier attempt back in makes a retry
 * that goes on in the same delivery folder. Services and a copy hook replace the clock, the free
 * space, cancelling and disk errors, so those cases don't depend on the machine.
 */
#include "QtPrinters.h"

#include "delivery/CopySteps.h"
#include "delivery/ExportRun.h"

#include "model/CullError.h"
#include "model/FileSystemError.h"
#include "model/StoredDate.h"
#include "model/WeddingJob.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file that can't be opened reads as "<missing>", so it is never mistaken for an empty one.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below a folder, relative, sorted; folders end in "/".
QStringList tree(const QString &folder)
{
    QStringList entries;
    // Hidden and system entries are included so that leftover temporary files and broken links
    // show up too. Linked folders are listed but not entered, as FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries.append(QDir(folder).relativeFilePath(it.filePath()) + (it.fileInfo().isDir() ? "/" : ""));
    }
    // The iterator promises no order. Sorting goes by code unit, which is why 已筛选 comes before
    // 待复核, and both before 本单规则.txt, in the expected lists.
    entries.sort();
    return entries;
}

// A project folder on disk and its job: every photo kept by the plan unless a test says otherwise.
struct Project {
    // Source and destination are separate folders, so a listing of the destination holds nothing
    // but what the run made.
    QTemporaryDir root;
    QTemporaryDir to;
    WeddingJob job;

    Project() { job.root = QUrl::fromLocalFile(root.path()); }

    // Writes a file of the project and returns it as the scan recorded it.
    OriginalFile file(const QString &path, const QByteArray &data)
    {
        // Writing to an existing path replaces its content. A test that ignores the returned
        // record leaves the job with the old one, which is how a file "changed since the scan" is
        // made.
        QDir().mkpath(QFileInfo(root.filePath(path)).path());
        QFile out(root.filePath(path));
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.close();
        // Asked from the system directly to get the modification time with its nanoseconds, as the
        // export compares the file's date with the recorded one.
        struct stat status;
        ::stat(QFile::encodeName(root.filePath(path)).constData(), &status);
        return { path, qint64(status.st_size), StoredDate::fromFileTime(status.st_mtim) };
    }

    // The returned reference points into the job's photo list, so it holds only until the next
    // add, which may move the list's elements.
    Photo &add(const QString &path, ProposalState state = ProposalState::keep, const QString &companion = {})
    {
        // The content contains the path, so a mixed-up copy is noticed, and it makes sizes easy to
        // work out: "IMG_0.jpg" has 9 bytes and " pixels" 7, so the file has 16.
        const OriginalFile own = file(path, path.toUtf8() + " pixels");
        Photo photo;
        photo.path = own.path;
        photo.size = own.size;
        photo.modified = own.modified;
        if (!companion.isEmpty())
            photo.rawCompanion = file(companion, companion.toUtf8() + " raw data");
        job.photos.append(photo);
        job.groups.append(PhotoGroup { .photos = { path } });
        if (!job.plan)
            job.plan.emplace();
        (*job.plan)[path] = Proposal { .state = state };
        return job.photos.last();
    }

    Delivery::Attempt run(const Delivery::ExportOptions &options = {},
        const std::optional<Delivery::Attempt> &retry = std::nullopt, Delivery::ExportServices services = {})
    {
        return Delivery::exportReviewed(job, QUrl::fromLocalFile(to.path()), options, retry, services);
    }

    // The run's message, or "ok".
    std::string message(const Delivery::ExportOptions &options = {}, Delivery::ExportServices services = {},
        const std::optional<Delivery::Attempt> &retry = std::nullopt)
    {
        // Only the two error types an export reports are turned into text; anything else escapes
        // and fails the test.
        try {
            run(options, retry, services);
            return "ok";
        } catch (const CullError &error) {
            return error.message().toStdString();
        } catch (const FileSystemError &error) {
            return error.message().toStdString();
        }
    }

    // Sets a file's modification time `seconds` away from what the scan recorded.
    void touch(const QString &path, int seconds)
    {
        // The shift starts from the file's present time, so touching by 3 and then by -3 restores
        // the recorded date, nanoseconds included.
        struct stat status;
        ::stat(QFile::encodeName(root.filePath(path)).constData(), &status);
        const timespec times[2]
            = { status.st_atim, { status.st_mtim.tv_sec + time_t(seconds), status.st_mtim.tv_nsec } };
        ::utimensat(AT_FDCWD, QFile::encodeName(root.filePath(path)).constData(), times, 0);
    }
};

} // namespace

TEST(ExportRun, DeliversKeptAndReviewPhotosIntoANewDatedFolder)
{
    // One photo per outcome: the kept pair and the review photo make three files to copy, and the
    // alternate is left out.
    Project project;
    project.add("day/IMG_1.JPG", ProposalState::keep, "day/IMG_1.CR3");
    project.add("IMG_2.jpg", ProposalState::review);
    project.add("IMG_3.jpg", ProposalState::alternate);
    // The new stem is given for the JPEG but has to reach its RAW companion too, so that the pair
    // stays together by name.
    project.job.renamedStems = std::map<QString, QString> { { "day/IMG_1.JPG", "Bride" } };
    QList<std::tuple<int, int, QString>> reports;
    Delivery::ExportServices services;
    services.progress = [&](int done, int total, const QString &current) {
        reports.append({ done, total, current });
    };

    const Delivery::Attempt attempt = project.run({ .includeReview = true }, std::nullopt, services);

    const QStringList made = QDir(project.to.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Fatal, because the name is used below. A single entry also shows that no working folder was
    // left beside the delivery.
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(QRegularExpression("^照片交付-\\d{8}-\\d{6}-[0-9A-F]{6}$").match(made.first()).hasMatch())
        << made.first().toStdString();
    const QString folder = QDir(project.to.path()).filePath(made.first());
    EXPECT_EQ(attempt.location, QUrl::fromLocalFile(folder));
    EXPECT_EQ(tree(folder),
        QStringList({ "已筛选/", "已筛选/day/", "已筛选/day/Bride.CR3", "已筛选/day/Bride.JPG", "待复核/",
            "待复核/IMG_2.jpg", "本单规则.txt", "筛选清单.csv" }));
    EXPECT_EQ(read(folder + "/已筛选/day/Bride.JPG"), read(project.root.filePath("day/IMG_1.JPG")));
    EXPECT_EQ(read(folder + "/已筛选/day/Bride.CR3"), read(project.root.filePath("day/IMG_1.CR3")));
    EXPECT_EQ(read(folder + "/待复核/IMG_2.jpg"), read(project.root.filePath("IMG_2.jpg")));
    EXPECT_EQ(attempt.hashes.size(), 3u);
    EXPECT_TRUE(attempt.failures.empty());
    EXPECT_TRUE(read(folder + "/本单规则.txt").startsWith("导出状态：全部完成\n"));
    EXPECT_EQ(reports.size(), 2) << "the first and the last of three quick files";
    // The first number counts the files finished before the current one, so the last of three is
    // reported as 2 of 3.
    EXPECT_EQ(reports.first(), std::make_tuple(0, 3, QString("day/IMG_1.JPG")));
    EXPECT_EQ(reports.last(), std::make_tuple(2, 3, QString("IMG_2.jpg")));

    // A given selection goes to "所选照片", whatever its status; "待复核" is made even when empty.
    QDir(folder).removeRecursively();
    // The first delivery was removed above, so the only folder found below is the new one.
    project.run({ .includeReview = true, .specificIDs = QSet<QString> { "IMG_3.jpg" } });
    const QString second
        = QDir(project.to.path())
              .filePath(QDir(project.to.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first());
    EXPECT_EQ(tree(second),
        QStringList({ "待复核/", "所选照片/", "所选照片/IMG_3.jpg", "本单规则.txt", "筛选清单.csv" }));
}

TEST(ExportRun, WholeRunProblemsLeaveNothingOnDisk)
{
    const auto kept = [](int count) {
        auto project = std::make_unique<Project>();
        for (int i = 0; i < count; ++i)
            project->add(QStringLiteral("IMG_%1.jpg").arg(i));
        return project;
    };
    Delivery::ExportServices space;
    const struct {
        const char *what;
        // Called after the photos are added and just before the run, so a case can change the job,
        // the options or the services.
        std::function<void(Project &, Delivery::ExportOptions &, Delivery::ExportServices &)> set;
        std::string message; // "ok" when the run succeeds
        int capCount = 0; // photos of the project; 0: two
    } cases[] = {
        { "nothing kept",
            [](Project &p, auto &, auto &) {
                (*p.job.plan)["IMG_0.jpg"].state = ProposalState::review;
                (*p.job.plan)["IMG_1.jpg"].state = ProposalState::technical;
            },
            "当前没有可导出的照片。" },
        { "over the cap", [](Project &p, auto &, auto &) { p.job.rules.quantity = QuantityMode::cap; },
            "当前 601 张，超过上限 600 张。请调整选片或上限。", 601 },
        { "a selection is not capped",
            [](Project &p, auto &o, auto &) {
                // The cap would stop all 601 photos, as in the case before; naming two of them
                // lifts it.
                p.job.rules.quantity = QuantityMode::cap;
                o.specificIDs = QSet<QString> { "IMG_0.jpg", "IMG_1.jpg" };
            },
            "ok", 601 },
        { "names differing in case only",
            [](Project &p, auto &, auto &) {
                // IMG_1 becomes img_0 and meets IMG_0. Such names are refused because on a volume
                // that ignores case the second copy would land on the first. The message gives the
                // later photo's path.
                p.job.renamedStems = std::map<QString, QString> { { "IMG_1.jpg", "img_0" } };
            },
            "导出文件名冲突：已筛选/img_0.jpg。请在项目中调整重名的照片。" },
        { "names differing in normalisation only",
            [](Project &p, auto &, auto &) {
                // The same visible name, once with é as one character and once as e with a
                // combining accent. Compared as plain strings they would count as two names.
                p.job.renamedStems
                    = std::map<QString, QString> { { "IMG_0.jpg", QStringLiteral("Caf\u00e9") },
                          { "IMG_1.jpg", QStringLiteral("Cafe\u0301") } };
            },
            QStringLiteral("导出文件名冲突：已筛选/Cafe\u0301.jpg。请在项目中调整重名的照片。")
                .toStdString() },
        { "no file of the format",
            [](Project &, auto &o, auto &) {
                o.format = { OriginalFormat::Kind::raw, {} };
            },
            "所选照片中没有这种格式的原片。" },
        { "an unreadable photo selected",
            [](Project &p, auto &o, auto &) {
                // An unreadable photo that was selected ends the whole run instead of being
                // counted as one failed file.
                p.job.photos[1].error = "坏";
                o.specificIDs = QSet<QString> { "IMG_1.jpg" };
            },
            "无法复制 IMG_1.jpg。" },
        { "free space equal to the need",
            [](Project &p, auto &, auto &s) {
                // Two files of 16 bytes each need 32. A volume with exactly that much is enough,
                // so the comparison must not be strict.
                const qint64 need = p.job.photos[0].size + p.job.photos[1].size;
                s.freeSpace = [need](const QString &) { return need; };
            },
            "ok" },
        { "one byte too little",
            [](Project &p, auto &, auto &s) {
                const qint64 need = p.job.photos[0].size + p.job.photos[1].size;
                // The message names the whole need, 32 bytes, not the one byte that is short.
                s.freeSpace = [need](const QString &) { return need - 1; };
            },
            "交付位置空间不足，原片还需要 32 bytes。" },
        { "a volume that reports no space",
            [](Project &, auto &, auto &s) { s.freeSpace = [](const QString &) { return std::nullopt; }; },
            "ok" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto project = kept(c.capCount ? c.capCount : 2);
        Delivery::ExportOptions options;
        Delivery::ExportServices services;
        c.set(*project, options, services);
        EXPECT_EQ(project->message(options, services), c.message);
        // Every refused run must leave the destination empty, so these checks have to come before
        // the first folder is made or its folder has to be removed again.
        if (c.message != "ok")
            EXPECT_EQ(tree(project->to.path()), QStringList());
    }
}

TEST(ExportRun, AFileChangedSinceTheScanFailsAloneAndARetryCopiesOnlyIt)
{
    // Both ways of verifying must give the same failures, hash entries, files and summary.
    for (const bool strict : { true, false }) {
        SCOPED_TRACE(strict ? "strict" : "fast");
        Project project;
        project.add("a.jpg");
        project.add("b.jpg");
        project.add("c.jpg");
        // Three seconds lie outside the tolerance of two, so the file counts as changed although
        // its content is the same.
        project.touch("b.jpg", 3);
        const Delivery::ExportOptions options { .verifyHashes = strict };
        const Delivery::Attempt first = project.run(options);
        const QString folder = first.location.toLocalFile();
        EXPECT_EQ(first.failures,
            (std::map<QString, QString> { { "b.jpg", "扫描后文件已变化：b.jpg。请重新扫描。" } }));
        EXPECT_EQ(first.hashes.size(), 2u);
        EXPECT_TRUE(read(folder + "/本单规则.txt").startsWith("导出状态：未全部完成\n"));
        EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder has its final name";

        project.touch("b.jpg", -3);
        QFile::remove(folder + "/已筛选/a.jpg"); // a retry does not copy what was delivered before
        QList<QString> copied;
        Delivery::ExportServices services;
        services.progress = [&](int, int, const QString &current) { copied.append(current); };
        // Passing the first attempt in makes this a retry: the same folder is used and only its
        // failed files are taken up.
        const Delivery::Attempt second = project.run(options, first, services);
        EXPECT_EQ(copied, QList<QString> { "b.jpg" });
        EXPECT_TRUE(second.failures.empty());
        // The new attempt carries on the earlier one: two entries from the first run plus the one
        // copied now.
        EXPECT_EQ(second.hashes.size(), 3u);
        EXPECT_EQ(read(folder + "/已筛选/b.jpg"), read(project.root.filePath("b.jpg")));
        const QByteArray summary = read(folder + "/本单规则.txt");
        EXPECT_TRUE(summary.startsWith("导出状态：全部完成\n")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("复制并校验原始文件：3 个\n")) << "earlier copies are counted";
        // The whole destination is searched, so a temporary copy left by either run would be found
        // in any subfolder.
        EXPECT_EQ(tree(project.to.path()).filter("sv-tmp-"), QStringList());
    }
}

TEST(ExportRun, ChangedFilesTable)
{
    Project project;
    project.add("size.jpg");
    project.add("late.jpg");
    project.add("near.jpg");
    project.add("link.jpg");
    project.add("gone.jpg");
    // The new content has 14 bytes, while "size.jpg pixels" had 15, so the size alone gives the
    // change away.
    project.file("size.jpg", "another length");
    project.touch("late.jpg", 3);
    project.touch("near.jpg", -1);
    QFile::remove(project.root.filePath("link.jpg"));
    // "near.jpg pixels" is as long as "link.jpg pixels" and near.jpg's date is within the
    // tolerance, so size and date both match through the link. It can only be refused for being a
    // link.
    QFile::link(project.root.filePath("near.jpg"), project.root.filePath("link.jpg"));
    QFile::remove(project.root.filePath("gone.jpg"));
    const Delivery::Attempt attempt = project.run();
    QStringList failed;
    // The failures are kept in a map ordered by path, hence the alphabetical list expected below.
    for (const auto &[path, message] : attempt.failures) {
        failed.append(path);
        EXPECT_EQ(message, "扫描后文件已变化：" + path + "。请重新扫描。");
    }
    EXPECT_EQ(failed, QStringList({ "gone.jpg", "late.jpg", "link.jpg", "size.jpg" }));
    EXPECT_EQ(attempt.hashes.size(), 1u) << "a date within 2 s counts as unchanged";
}

TEST(ExportRun, RetryNeedsTheEarlierFolderAsAFolder)
{
    Project project;
    project.add("a.jpg");
    // The changed date makes the first run end with a failure, so there is an attempt to retry.
    project.touch("a.jpg", 5);
    const Delivery::Attempt first = project.run();
    const QString folder = first.location.toLocalFile();
    // The photo is put right again, so from here on only the state of the delivery folder can stop
    // the retry.
    project.touch("a.jpg", -5);

    QDir().rename(folder, folder + "-moved");
    EXPECT_EQ(project.message({}, {}, first), (QFileInfo(folder).fileName() + "：文件不存在").toStdString());
    // A plain file under the folder's name gets another message than a missing folder.
    QFile file(folder);
    file.open(QIODevice::WriteOnly);
    file.close();
    EXPECT_EQ(project.message({}, {}, first), "请先恢复上次导出的文件夹，再重试。");
    QFile::remove(folder);
    // Even a link that leads to the real, moved folder is refused: the delivery has to be an
    // actual folder at its old place.
    QFile::link(folder + "-moved", folder);
    EXPECT_EQ(project.message({}, {}, first), "请先恢复上次导出的文件夹，再重试。");
    EXPECT_TRUE(QFileInfo::exists(folder + "-moved/筛选清单.csv"))
        << "a resumed run never removes its folder";
}

TEST(ExportRun, ARetryWritesNothingThroughOrOverALinkPutIntoItsFolder)
{
    // Between a failed run and its retry, a link takes the place of a folder or a file of the delivery.
    const struct {
        const char *what;
        // Relative to the delivery folder. A dot in it marks a file, so folder cases must have
        // none.
        const char *replaced; // by a link to the outside folder, or to its file for a file's name
        std::string message; // of the run; "ok" when it finishes
        std::map<QString, QString> failures;
        std::map<QString, QString> warnings;
    } cases[] = {
        { "the kept folder", "已筛选", "交付文件夹中的“已筛选”不是文件夹（可能是链接），未写入。", {}, {} },
        { "a subfolder", "已筛选/sub", "ok",
            { { "sub/b.jpg", "交付文件夹中的“已筛选/sub”不是文件夹（可能是链接），未写入。" } }, {} },
        { "a copy's name", "已筛选/sub/b.jpg", "ok", { { "sub/b.jpg", "导出位置已有其他内容：b.jpg。" } },
            {} },
        { "a sidecar's name", "已筛选/a.xmp", "ok", {},
            { { "a.jpg · XMP", "a.xmp：交付文件夹中的这个名称是一个链接，未写入。" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        project.add("a.jpg");
        project.add("sub/b.jpg");
        // The rating makes the run write a.xmp beside the copy. The retry writes sidecars again,
        // even for a photo it does not copy again, which the last case depends on.
        project.job.ratings = std::map<QString, int> { { "a.jpg", 3 } };
        // This photo has to fail at first, so that the retry has a file to copy into the
        // subfolder.
        project.touch("sub/b.jpg", 3);
        const Delivery::ExportOptions options { .writeRatings = true };
        const Delivery::Attempt first = project.run(options);
        ASSERT_EQ(first.failures.size(), 1u);
        project.touch("sub/b.jpg", -3);

        QTemporaryDir outside;
        QFile mine(outside.filePath("a.xmp"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the photographer's own");
        mine.close();
        // Both outside files carry the names a copy or a sidecar would use, so a write that
        // followed a link would change a known text.
        QFile::copy(outside.filePath("a.xmp"), outside.filePath("b.jpg"));
        const QStringList outsideBefore = tree(outside.path());

        const QString replaced = first.location.toLocalFile() + "/" + c.replaced;
        // The entry is either a folder or a file, and the removal of the other kind does nothing.
        // For b.jpg there is nothing to remove, as its copy failed; the parent is then made if it
        // is not there, since the link needs one.
        QDir(replaced).removeRecursively();
        QFile::remove(replaced);
        QDir().mkpath(QFileInfo(replaced).path());
        const bool file = QString(c.replaced).contains('.');
        ASSERT_TRUE(
            QFile::link(file ? outside.filePath(QFileInfo(replaced).fileName()) : outside.path(), replaced));

        std::optional<Delivery::Attempt> second;
        std::string message = "ok";
        // A link in place of the top folder ends the run with an error, while one further down
        // costs only the photo or sidecar concerned, and the run finishes.
        try {
            second = project.run(options, first);
        } catch (const CullError &error) {
            message = error.message().toStdString();
        }
        EXPECT_EQ(message, c.message);
        if (second) {
            EXPECT_EQ(second->failures, c.failures);
            EXPECT_EQ(second->warnings, c.warnings);
        }
        // The listing shows that nothing was added or removed outside; the two reads below show
        // that nothing was overwritten.
        EXPECT_EQ(tree(outside.path()), outsideBefore);
        EXPECT_EQ(read(outside.filePath("a.xmp")), "the photographer's own");
        EXPECT_EQ(read(outside.filePath("b.jpg")), "the photographer's own");
        EXPECT_TRUE(QFileInfo::exists(first.location.toLocalFile() + "/筛选清单.csv"));
    }
}

TEST(ExportRun, StoppingAtTheFirstFailureOrOnCancelling)
{
    Project project;
    project.add("a.jpg");
    project.add("b.jpg");
    project.add("c.jpg");
    project.touch("b.jpg", 9);
    // With keepPartial off the first failure ends the run with that file's message, and a.jpg,
    // although copied before it, goes with the folder.
    EXPECT_EQ(project.message({ .keepPartial = false }), "扫描后文件已变化：b.jpg。请重新扫描。");
    EXPECT_EQ(tree(project.to.path()), QStringList()) << "a fresh run's folder is removed";

    project.touch("b.jpg", -9);
    int asked = 0;
    Delivery::ExportServices services;
    // Answers no twice and then yes. Asked before each file, that lets a.jpg and b.jpg through and
    // stops at c.jpg.
    services.cancelled = [&] { return ++asked > 2; };
    EXPECT_EQ(project.message({}, services), "已取消本次导出（已复制的文件保留在目标目录，可按需清理）。");
    const QStringList left = tree(project.to.path());
    ASSERT_EQ(left.size(), 5) << left.join(", ").toStdString();
    // The suffix marks a delivery that is not finished; only a run that reaches its end gives the
    // folder its final name.
    EXPECT_TRUE(left[0].endsWith("-导出中/")) << "the copies stay where the message says";
    EXPECT_TRUE(left[2].endsWith("-导出中/已筛选/a.jpg"));
    EXPECT_TRUE(left[3].endsWith("-导出中/已筛选/b.jpg"));
}

TEST(ExportRun, ProgressFirstLastAndEveryFifteenHundredthsOfASecond)
{
    Project project;
    for (int i = 0; i < 8; ++i)
        project.add(QStringLiteral("IMG_%1.jpg").arg(i));
    double now = 0;
    QList<int> reported;
    Delivery::ExportServices services;
    // Time moves on with each reading, not with real time, so the result depends on how often the
    // run reads the clock.
    services.clock = [&] { return now += 0.06; };
    services.progress = [&](int done, int, const QString &) { reported.append(done); };
    project.run({}, std::nullopt, services);
    // Files 1 and 2 come 0.06 and 0.12 s after the first report and are held back; file 3, at 0.18
    // s, passes the 0.15 s limit, and so does 6. File 7 follows after only 0.06 s but is the last
    // of eight, which is always reported.
    EXPECT_EQ(reported, QList<int>({ 0, 3, 6, 7 }));
}

TEST(ExportRun, SidecarsTravelWithRawFilesAndRatingsAreWrittenOncePerGroup)
{
    Project project;
    project.add("IMG_1.JPG", ProposalState::keep, "IMG_1.CR3");
    // The dc:format text is nothing the export would write itself, so finding it later proves the
    // rating was merged into the photographer's sidecar instead of replacing it.
    project.file("IMG_1.xmp",
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"keep me\"/>"
        "</rdf:RDF></x:xmpmeta>");
    project.add("IMG_2.jpg");
    project.add("IMG_3.jpg", ProposalState::review);
    project.add("IMG_4.NEF");
    // A review photo with a colour but no stars: its sidecar gets the label only, as the default
    // rating is meant for kept photos.
    project.job.finderColors = std::map<QString, FinderColor> { { "IMG_3.jpg", FinderColor::green } };
    // Stars that were given outrank the default rating, so this sidecar must show 3 and not 1.
    project.job.ratings = std::map<QString, int> { { "IMG_4.NEF", 3 } };

    const Delivery::ExportOptions options { .includeReview = true,
        .copyExistingXMP = true,
        .writeRatings = true,
        .labelPreset = XMPLabelPreset::lightroom,
        .keepDefaultRating = 1 };
    const Delivery::Attempt attempt = project.run(options);
    const QString folder = attempt.location.toLocalFile();
    // The JPEG and RAW of IMG_1 share one sidecar, so five copied originals give four.
    EXPECT_EQ(tree(folder).filter(".xmp"),
        QStringList({ "已筛选/IMG_1.xmp", "已筛选/IMG_2.xmp", "已筛选/IMG_4.xmp", "待复核/IMG_3.xmp" }));
    const QByteArray merged = read(folder + "/已筛选/IMG_1.xmp");
    EXPECT_TRUE(merged.contains("keep me") && merged.contains("xmp:Rating=\"1\"")) << merged.toStdString();
    EXPECT_FALSE(attempt.hashes.count("IMG_1.xmp")) << "the rewritten sidecar is no longer the verified copy";
    EXPECT_TRUE(read(folder + "/已筛选/IMG_4.xmp").contains("xmp:Rating=\"3\""));
    const QByteArray review = read(folder + "/待复核/IMG_3.xmp");
    EXPECT_TRUE(review.contains("Green") && !review.contains("Rating")) << review.toStdString();
    const QByteArray summary = read(folder + "/本单规则.txt");
    // IMG_1.xmp was copied and then rewritten, so it counts among the four written ones and no
    // longer as a copied one.
    EXPECT_TRUE(summary.contains("随 RAW 复制已有 XMP：0 个\n已写入星级或色标的 XMP：4 份\n"))
        << summary.toStdString();
    EXPECT_TRUE(attempt.warnings.empty());

    // Without a default rating a kept photo with neither stars nor colour gets no sidecar.
    QDir(folder).removeRecursively();
    // Copying existing sidecars is off here as well, so the pair gets none either; only the three
    // stars of IMG_4 are left to write.
    const Delivery::Attempt plain = project.run({ .writeRatings = true });
    EXPECT_EQ(tree(plain.location.toLocalFile()).filter(".xmp"), QStringList({ "已筛选/IMG_4.xmp" }));
}

TEST(ExportRun, SidecarNamesOfTwoRawFilesMustNotMeet)
{
    for (const bool withSidecar : { true, false }) {
        Project project;
        // Renamed below to IMG_2, this file keeps its own extension, so IMG_2.CR3 and IMG_2.NEF
        // don't clash as originals. Only their common sidecar name, IMG_2.xmp, does.
        project.add("IMG_1.CR3");
        project.add("IMG_2.NEF");
        if (withSidecar)
            project.file("IMG_2.xmp", "<x/>");
        project.job.renamedStems = std::map<QString, QString> { { "IMG_1.CR3", "IMG_2" } };
        EXPECT_EQ(project.message({ .copyExistingXMP = true }),
            withSidecar ? "多个 RAW 的 XMP 导出名称冲突：已筛选/IMG_2.xmp。请调整照片名称。" : "ok");
        EXPECT_EQ(tree(project.to.path()).filter(".xmp"), QStringList());
    }
}

TEST(ExportRun, ATakenFolderNameOrAMissingParentEndsTheRunWithoutTouchingIt)
{
    Project project;
    project.add("a.jpg");
    const QUrl missing = QUrl::fromLocalFile(project.to.filePath("no/such"));
    // Called directly, because the fixture's run always exports into its existing destination
    // folder.
    EXPECT_THROW(Delivery::exportReviewed(project.job, missing, {}, std::nullopt, {}), FileSystemError);
    EXPECT_EQ(tree(project.to.path()), QStringList()) << "no parent folders are made";
}

TEST(ExportRun, AFullDiskFailsOneFileAndTheRunGoesOn)
{
    Project project;
    project.add("a.jpg");
    project.add("b.jpg");
    project.add("c.jpg");
    // The hook returns an error number to make a step fail and 0 to let it go on. Matching both
    // step and name fails just the writing of b.jpg.
    Delivery::CopySteps::setHook([](Delivery::CopySteps::Step step, const QString &path) {
        return step == Delivery::CopySteps::Step::write && path.endsWith("/b.jpg") ? ENOSPC : 0;
    });
    const Delivery::Attempt attempt = project.run();
    // The hook is set for the whole process, not for this run, so it has to be taken out before
    // other tests copy files.
    Delivery::CopySteps::setHook({});
    EXPECT_EQ(attempt.failures, (std::map<QString, QString> { { "b.jpg", "b.jpg：磁盘空间不足" } }));
    const QString folder = attempt.location.toLocalFile();
    // Neither a partial b.jpg nor a temporary file may remain, and c.jpg shows that the run went
    // on after the failure.
    EXPECT_EQ(tree(folder),
        QStringList(
            { "已筛选/", "已筛选/a.jpg", "已筛选/c.jpg", "待复核/", "本单规则.txt", "筛选清单.csv" }));
    EXPECT_TRUE(read(folder + "/本单规则.txt").contains("失败 · b.jpg · b.jpg：磁盘空间不足\n"));
}

TEST(ExportRun, CopiesCarryTheirPhotosColourLabel)
{
    Project project;
    project.add("a.jpg");
    project.add("b.jpg");
    project.job.finderColors = std::map<QString, FinderColor> { { "a.jpg", FinderColor::red } };
    const QString folder = project.run().location.toLocalFile();
    // The attribute is read without following links. Its value has no closing zero byte, so the
    // returned length is used to build the string.
    char value[64] = {};
    const ssize_t length = ::lgetxattr(
        QFile::encodeName(folder + "/已筛选/a.jpg").constData(), "user.sorvani.label", value, sizeof value);
    ASSERT_GT(length, 0) << "the temporary folder keeps user attributes";
    // The red label is stored as the digit in text form, one byte long.
    EXPECT_EQ(std::string(value, size_t(length)), "6");
    // A negative result means the attribute can't be read: a photo without a colour gets none, not
    // an empty one.
    EXPECT_LT(::lgetxattr(QFile::encodeName(folder + "/已筛选/b.jpg").constData(), "user.sorvani.label",
                  value, sizeof value),
        0);
}

TEST(ExportRun, AReadOnlyDestinationEndsTheRunWithNothingMade)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not keep root from writing";
    Project project;
    project.add("a.jpg");
    // The folder can still be listed and entered, but nothing can be made in it.
    QFile::setPermissions(project.to.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const std::string message = project.message();
    // Put back before the checks, since the temporary folder has to be writable again for its
    // later removal.
    QFile::setPermissions(
        project.to.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The error names the working folder, the first thing a run tries to make in the destination.
    EXPECT_TRUE(QString::fromStdString(message).endsWith("-导出中：没有访问权限")) << message;
    EXPECT_EQ(tree(project.to.path()), QStringList());
}
