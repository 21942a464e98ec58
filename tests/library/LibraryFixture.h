#pragma once

#include "ScopedEnv.h"
#include "model/WeddingJob.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

// A small job whose photos are named IMG_0001.JPG, IMG_0002.JPG ... under /photos/<folder>/.
WeddingJob sampleJob(const QString &folder, int photoCount = 2);

// Every file and link below `folder`, by relative path: a file's bytes, a link's target after "-> ".
QMap<QString, QByteArray> snapshot(const QString &folder);

// Runs each test in an empty temporary data root (LUMARETH_WORKSPACE names a folder that does not exist
// yet) and removes any step hook afterwards.
class LibraryTest : public testing::Test {
protected:
    void TearDown() override;

    QString root() const { return m_dir.path() + QStringLiteral("/data"); }
    QString path(const QString &relative) const { return root() + QLatin1Char('/') + relative; }
    // A path in the test's temporary folder, outside the data root.
    QString scratch(const QString &name) const { return m_dir.filePath(name); }
    nlohmann::json catalogDocument() const;
    // The job files in "Projects", by file name.
    QStringList jobFiles() const;

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env { "LUMARETH_WORKSPACE", root().toUtf8() };
};
