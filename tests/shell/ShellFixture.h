#pragma once

#include "DeskFixture.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A window test: an empty data root (from `DeskTest`), and its own settings and runtime folders.
class ShellTest : public DeskTest {
protected:
    QString config() const { return m_dir.filePath(QStringLiteral("config")); }
    QString runtime() const { return m_dir.filePath(QStringLiteral("run")); }
    QString scratch(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_runtimeMade = QDir().mkpath(runtime())
        && QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv m_config { "XDG_CONFIG_HOME", config().toUtf8() };
    ScopedEnv m_runtime { "XDG_RUNTIME_DIR", runtime().toUtf8() };
};
