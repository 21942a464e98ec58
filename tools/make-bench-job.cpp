// Writes a seeded, scanned wedding job document for the benchmarks (see tools/BenchJobs.h): COUNT photos,
// by default the job round trip's baseline, with --shoot a whole wedding day.
//
//     make-bench-job [--shoot] OUTPUT [COUNT=5000] [SEED=1]

#include "BenchJobs.h"

#include "model/Json.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    const bool shoot = arguments.size() > 1 && arguments[1] == QLatin1String("--shoot");
    if (shoot)
        arguments.removeAt(1);
    bool countOk = true, seedOk = true;
    const int count = arguments.size() > 2 ? arguments[2].toInt(&countOk) : 5000;
    const qulonglong seed = arguments.size() > 3 ? arguments[3].toULongLong(&seedOk) : 1;
    if (arguments.size() < 2 || arguments.size() > 4 || !countOk || !seedOk || count < 1) {
        std::fprintf(stderr, "usage: make-bench-job [--shoot] OUTPUT [COUNT=5000] [SEED=1]\n");
        return 2;
    }
    try {
        const WeddingJob job = shoot ? BenchJobs::shoot(count, seed) : BenchJobs::job(count, seed);
        QSaveFile file(arguments[1]);
        if (!file.open(QIODevice::WriteOnly) || file.write(writeJobDocument(job)) < 0 || !file.commit()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(file.errorString()));
            return 1;
        }
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
