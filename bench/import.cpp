// Times the preparation of an import: chosen folders (or files) into draft projects, as the import
// confirmation would show them. Nothing is written; the library is not read (no existing projects).
//
//     import [--split | --looks] LOCATION...
//
// Prints "prepare\t<ms> ms" for one whole preparation (the first, so it includes loading the face
// model when a sample is looked at), then, from a second preparation of the same locations whose
// services are timed one call at a time, "listing\t<ms> ms" (every folder listing) and "types\t<ms> ms"
// (every type suggestion, pictures looked at included), and last "projects\t<n>", "ids\t<n>" and
// "warnings\t<n>". Exits 2 on a usage error and 1 when the preparation fails, with its message.

#include "CommandLine.h"
#include "library/ProjectIntake.h"
#include "model/CullError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

template <class Step> auto timed(double &total, Step step)
{
    QElapsedTimer timer;
    timer.start();
    auto result = step();
    total += double(timer.nsecsElapsed()) / 1e6;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("import [--split | --looks] LOCATION..."),
        .flags = { QStringLiteral("--split"), QStringLiteral("--looks") },
        .minimum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const bool split = read && read->has(QStringLiteral("--split"));
    const bool looks = read && read->has(QStringLiteral("--looks"));
    if (!read || (split && looks))
        return CommandLine::usageError(grammar);
    const QStringList &arguments = read->positional;
    QList<QUrl> urls;
    for (const QString &location : arguments)
        urls.append(QUrl::fromLocalFile(location));
    const ProjectIntake::Progress quiet = [](int, int, const QString &) {};

    try {
        double prepareMs = 0;
        const ProjectIntake::Prepared prepared
            = timed(prepareMs, [&] { return ProjectIntake::prepare(urls, split, looks, {}, quiet); });

        const ProjectIntake::Services standard = ProjectIntake::Services::standard();
        double listingMs = 0, typesMs = 0;
        ProjectIntake::Services measured;
        measured.enumerate = [&](const QUrl &folder, bool recursive) {
            return timed(listingMs, [&] { return standard.enumerate(folder, recursive); });
        };
        measured.infer = [&](const QUrl &root, const QList<QUrl> &samples) {
            return timed(typesMs, [&] { return standard.infer(root, samples); });
        };
        ProjectIntake::prepare(urls, split, looks, {}, quiet, measured);

        std::printf("prepare\t%.1f ms\nlisting\t%.1f ms\ntypes\t%.1f ms\n", prepareMs, listingMs, typesMs);
        std::printf("projects\t%lld\nids\t%lld\nwarnings\t%lld\n", qlonglong(prepared.projects.size()),
            qlonglong(prepared.ids.size()), qlonglong(prepared.warnings.size()));
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
