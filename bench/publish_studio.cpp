/*
 * Measures two waits of the publish studio with its real model: listing a large drop, and getting
 * a new preview after a settings change. Both parts work in one temporary folder, which holds the
 * empty picture files and the model's settings. The add part builds a model and a list for each
 * run; the preview part keeps one model through its rounds and pumps the event loop until the
 * picture arrives.
 */
#include "PublishStudioBench.h"
#include "StepTiming.h"

#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSourceList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int pictures = 2000;
constexpr int folders = 20;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return percentile(values, 0.5);
}

// 2,000 picture files in 20 folders under `root`; adding reads only their names.
bool makePictures(const QString &root)
{
    for (int i = 0; i < pictures; ++i) {
        // Index 0 goes to folder 01, 19 to folder 20 and 20 back to folder 01, so each folder gets
        // 100 files with numbers 20 apart.
        const QString folder
            = QStringLiteral("%1/日 %2").arg(root).arg(i % folders + 1, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

// Returns 2 when the inputs can't be set up and 1 when a run gives a wrong count or no preview.
int benchStudio(const QString &folder, int runs)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    // The model's settings come from and go to this folder alone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    const QList<PublishSource> found = PublishPipeline::collect(QUrl::fromLocalFile(folder));
    const QString many = scratch.filePath(QStringLiteral("成片"));
    if (found.isEmpty() || !makePictures(many)) {
        std::fprintf(stderr, "no pictures in %s, or no temporary folder\n", qPrintable(folder));
        return 2;
    }

    std::vector<double> adds;
    for (int run = 0; run < runs; ++run) {
        PublishStudioModel model;
        PublishSourceList list(model);
        list.resize(366, 440);
        list.show();
        QCoreApplication::processEvents();
        // The list is already shown, so the time covers the add and one full paint; repaint()
        // draws at once instead of queueing an update.
        adds.push_back(onceMs([&] {
            model.add({ QUrl::fromLocalFile(many) });
            list.repaint();
        }));
        if (model.sources().size() != pictures) {
            std::fprintf(stderr, "listed %lld pictures\n", (long long)model.sources().size());
            return 1;
        }
    }

    PublishStudioModel model;
    model.addSources({ found.first() });
    std::vector<double> previews;
    // One round more than asked: 9 runs make ten rounds, with scales from 0.10 to 0.19, so the
    // settings differ each time.
    for (int run = 0; run <= runs; ++run) {
        PublishSettings settings = model.settings();
        settings.watermark.scale = 0.1 + 0.01 * run;
        QElapsedTimer clock;
        bool arrived = false;
        // Connected before the change so that an early signal counts; a null image does not.
        const QMetaObject::Connection shown = QObject::connect(&model,
            &PublishStudioModel::previewImageChanged, [&] { arrived = !model.previewImage().isNull(); });
        clock.start();
        model.setSettings(settings);
        model.refreshPreview();
        while (!arrived && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The slot writes to this round's local flag, so it must go before the round ends.
        QObject::disconnect(shown);
        if (!arrived) {
            std::fprintf(stderr, "no preview of %s\n", qPrintable(found.first().path));
            return 1;
        }
        if (run > 0) // the first one warms the decoder up
            previews.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::fprintf(stderr, "preview of %s (%dx%d), %d runs\n", qPrintable(found.first().path),
        QImageReader(found.first().path).size().width(), QImageReader(found.first().path).size().height(),
        runs);
    report("add", median(adds));
    report("preview", median(previews));
    return 0;
}
