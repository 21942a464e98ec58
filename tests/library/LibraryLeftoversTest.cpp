#include "library/LibraryLeftovers.h"

#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "library/LibraryPaths.h"
#include "library/LibraryStore.h"
#include "library/ProjectLibrary.h"
#include "model/TemporaryFiles.h"
#include "model/UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
}

QString jobName(const QUuid &project, const QUuid &generation)
{
    return uuidText(project) + u'-' + uuidText(generation) + QStringLiteral(".json");
}

timespec later()
{
    timespec time = TemporaryFiles::clockNow();
    time.tv_sec += 10;
    return time;
}

using LibraryLeftovers = LibraryTest;

TEST_F(LibraryLeftovers, WhatEndedRunsLeftGoesAndNothingElse)
{
    const WeddingJob a = sampleJob(QStringLiteral("a"));
    ProjectLibrary::importProjects({ a, sampleJob(QStringLiteral("b")) });
    const QString tmp = QStringLiteral(".tmp-") + uuidText(QUuid::createUuid());
    const QString orphan = uuidText(QUuid::createUuid());
    const QString outside = scratch(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/mine.json"), "the photographer's");

    // Ours, left by ended runs: temporary files beside the catalog, a job and a backup; a job file the
    // catalog never came to name and one of a project it no longer holds; a deleted project's folder.
    const QStringList leftovers = {
        "project-library.json" + tmp,
        "Projects/" + jobName(a.id, QUuid::createUuid()) + tmp,
        "Projects/" + jobName(a.id, QUuid::createUuid()),
        "Projects/" + jobName(QUuid::createUuid(), QUuid::createUuid()),
        uuidText(a.id) + "/before-rescreen.json" + tmp,
        orphan + "/0.jpg",
        orphan + "/sub/1.jpg",
    };
    for (const QString &file : leftovers)
        writeFile(path(file));
    // Not recognisably ours: other names, another place's pattern, links, the legacy job, feedback.
    writeFile(path(uuidText(a.id) + "/0.jpg"));
    writeFile(path(QStringLiteral("current.json")));
    writeFile(path("Feedback/a.json" + tmp));
    writeFile(path(QStringLiteral("x.tmp-notes")));
    writeFile(path("sv-tmp-" + uuidText(QUuid::createUuid())));
    writeFile(path("Projects/notes.json"));
    writeFile(path(orphan.toLower() + "/0.jpg"));
    ASSERT_TRUE(QFile::link(outside, path(uuidText(QUuid::createUuid()))));
    ASSERT_TRUE(QFile::link(outside + "/mine.json", path("Projects/" + jobName(QUuid::createUuid(), a.id))));
    ASSERT_TRUE(QFile::link(
        outside + "/mine.json", path("project-library.json.tmp-" + uuidText(QUuid::createUuid()))));
    const auto everything = snapshot(root());
    const auto outsideFiles = snapshot(outside);

    const LibraryPaths paths { root() };
    const ProjectLibrary::Catalog catalog = ProjectLibrary::readCatalog(paths);
    // Younger than the run: a writer of this run may still be at work on any of them.
    ProjectLibrary::removeLeftovers(paths, &catalog, TemporaryFiles::runStart());
    EXPECT_EQ(snapshot(root()), everything);

    // Without a catalog file nothing tells an unreferenced job from one whose catalog was lost.
    ProjectLibrary::removeLeftovers(paths, nullptr, later());
    auto expected = everything;
    for (const QString &file : leftovers) {
        if (file.contains(tmp))
            expected.remove(file);
    }
    EXPECT_EQ(snapshot(root()), expected);

    ProjectLibrary::removeLeftovers(paths, &catalog, later());
    for (const QString &file : leftovers)
        expected.remove(file);
    EXPECT_EQ(snapshot(root()), expected);
    EXPECT_FALSE(QFileInfo::exists(path(orphan)));
    EXPECT_EQ(snapshot(outside), outsideFiles);
    EXPECT_EQ(ProjectLibrary::load(a.id), a);
    EXPECT_EQ(ProjectLibrary::projects().size(), 2);
}

} // namespace
