#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every C++ program of bench/ and tools/, by the path the build gave it.
QStringList programs()
{
    return QString::fromUtf8(SV_PROGRAMS).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The programs that need at least one argument.
bool takesArguments(const QString &program)
{
    const QString name = QFileInfo(program).fileName();
    return name != QLatin1String("faces") && name != QLatin1String("inspect")
        && name != QLatin1String("pages") && name != QLatin1String("read") && name != QLatin1String("zoom");
}

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Outcome run(const QString &program, const QStringList &arguments, const QString &folder)
{
    // A runtime folder of its own, outside the folder watched for files: a window program wants one.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LUMARETH_WORKSPACE"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        process.readAllStandardOutput(), process.readAllStandardError() };
}

// "--help", an unknown option and (where one is needed) no argument at all are usage errors: the usage
// on standard error, nothing on standard output, exit status 2, and no file written.
TEST(UsageTest, UsageErrorsWriteNothingAndExitWithTwo)
{
    const QStringList all = programs();
    ASSERT_EQ(all.size(), 27);
    for (const QString &program : all) {
        QList<QStringList> mistakes = { { QStringLiteral("--help") }, { QStringLiteral("-h") },
            { QStringLiteral("--no-such-option"), QStringLiteral("x") } };
        if (takesArguments(program))
            mistakes.append(QStringList());
        for (const QStringList &arguments : mistakes) {
            SCOPED_TRACE((QFileInfo(program).fileName() + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')))
                             .toStdString());
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const Outcome outcome = run(program, arguments, folder.path());
            EXPECT_EQ(outcome.status, 2);
            EXPECT_TRUE(outcome.err.startsWith("usage: ")) << outcome.err.toStdString();
            EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList());
        }
    }
}

} // namespace
