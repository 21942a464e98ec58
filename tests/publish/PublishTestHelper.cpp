// A second process for the publish tests, to be killed midway:
//
//     publish-test-helper OUTPUT PROJECT SOURCE...
//                               runs one batch of the sources into the output folder, for the xhs34
//                               and douyin916 targets, printing "done N" after each finished output
//                               and "finished" at the end
//
// Exit status 0 when every output was written, 1 when some failed (the lines on the error output), 2
// on bad arguments.

#include "publish/PublishPipeline.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fputs("usage: publish-test-helper OUTPUT PROJECT SOURCE...\n", stderr);
        return 2;
    }
    QList<PublishSource> sources;
    for (int i = 3; i < argc; ++i)
        sources.append({ QString::fromLocal8Bit(argv[i]), {} });
    PublishSettings settings;
    settings.targets = { PublishTarget::xhs34, PublishTarget::douyin916 };
    const PublishSummary summary = PublishPipeline::run(sources, settings, QString::fromLocal8Bit(argv[2]),
        QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])), [](int done, int) {
            std::printf("done %d\n", done);
            std::fflush(stdout);
        });
    for (const QString &failure : summary.failures)
        std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
    std::puts("finished");
    return summary.failures.isEmpty() ? 0 : 1;
}
