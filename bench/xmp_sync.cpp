// Times the in-place XMP sync on a folder of JPEGs, treated as a job whose photos are all kept with
// three stars (no scan): every JPEG's XMP segment is rewritten in place through a verified temporary
// file, so the folder's files change (run it on copies). Then times the packet update alone on a
// generated 60 KB sidecar, as the median of many runs:
//
//     xmp_sync FOLDER
//     sync: 500 photos, 1834.2 MB in 12.40 s: 40.3 photos/s, 147.9 MB/s (0 failed)
//     ExportXMP::updated on a 61440-byte sidecar: median 812.4 us over 200 runs
//
// Exits 0 after timing, 1 when the folder holds no JPEG, 2 on a usage error.

#include "CommandLine.h"
#include "delivery/ExportXMP.h"
#include "delivery/InPlaceXMPSync.h"
#include "imaging/RawPhotos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A job of the folder's JPEGs, each kept with three stars, in name order.
WeddingJob keptJob(const QString &folder, qint64 &bytes)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath());
    job.plan.emplace();
    job.ratings.emplace();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!RawPhotos::isJPEG(file.fileName()))
            continue;
        Photo photo;
        photo.path = file.fileName();
        photo.size = file.size();
        bytes += file.size();
        job.photos.append(photo);
        (*job.plan)[photo.path] = Proposal { ProposalState::keep };
        (*job.ratings)[photo.path] = 3;
    }
    return job;
}

// A sidecar of about `size` bytes as a raw developer leaves it: many settings as attributes and a long
// edit history as elements.
QByteArray sidecar(qsizetype size)
{
    QByteArray history;
    for (int i = 0; history.size() < size - 1200; ++i)
        history += "    <rdf:li stEvt:action=\"saved\" stEvt:instanceID=\"xmp.iid:" + QByteArray::number(i)
            + "\" stEvt:when=\"2024-05-01T10:00:00+08:00\" stEvt:softwareAgent=\"Editor 13.0\"/>\n";
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"\n"
           "    xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
           "    xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\"\n"
           "    xmp:Rating=\"2\" crs:Exposure2012=\"+0.35\" crs:Contrast2012=\"+12\" "
           "crs:Highlights2012=\"-40\">\n"
           "   <xmpMM:History>\n    <rdf:Seq>\n"
        + history + "    </rdf:Seq>\n   </xmpMM:History>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const CommandLine::Grammar grammar {
        .usage = QStringLiteral("xmp_sync FOLDER"), .minimum = 1, .maximum = 1
    };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QString folder = read->positional[0];
    qint64 bytes = 0;
    const WeddingJob job = keptJob(folder, bytes);
    if (job.photos.isEmpty()) {
        std::fprintf(stderr, "no JPEG in %s\n", qPrintable(folder));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const Delivery::InPlaceXMPResult result = Delivery::syncXMPInPlace(
        job, { XMPLabelPreset::bridgeCN, 1, false, false, true }, [](int, int, const QString &) {}, {});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double megabytes = double(bytes) / 1e6;
    std::printf("sync: %lld photos, %.1f MB in %.2f s: %.1f photos/s, %.1f MB/s (%d failed)\n",
        static_cast<long long>(job.photos.size()), megabytes, seconds, double(job.photos.size()) / seconds,
        megabytes / seconds, result.failedCount);
    for (const QString &warning : result.warnings)
        std::printf("  %s\n", qPrintable(warning));

    const QByteArray existing = sidecar(60 * 1024);
    constexpr int runs = 200;
    std::vector<double> micros;
    micros.reserve(runs);
    qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        sink += ExportXMP::updated(existing, 4, FinderColor::red, XMPLabelPreset::bridgeCN).size();
        micros.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::nth_element(micros.begin(), micros.begin() + runs / 2, micros.end());
    std::printf("ExportXMP::updated on a %lld-byte sidecar: median %.1f us over %d runs\n",
        static_cast<long long>(existing.size()), micros[runs / 2], runs);
    return sink > 0 ? 0 : 1;
}
