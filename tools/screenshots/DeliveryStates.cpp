#include "PageStates.h"

#include "model/WeddingMomentVocabulary.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/ExportScopeControls.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QDialog>

namespace {

// The stage's scanned wedding with every readable photo kept, its moments tagged in the order of the
// day (a minimum of 3 for the ceremony, which one photo shows), some colours and stars, the last
// rescreen's changes, and the first `pairs` photos shot as RAW + JPEG (a CR3 beside each).
WeddingJob keptDay(ScreenStage &stage, int pairs)
{
    WeddingJob job = stage.scannedProject();
    const QList<WeddingMoment> day { WeddingMoment::preparation, WeddingMoment::pickup, WeddingMoment::tea,
        WeddingMoment::ceremony, WeddingMoment::banquet };
    job.rules.momentMinimums = std::map<WeddingMoment, int> { { WeddingMoment::ceremony, 3 } };
    job.finderColors = std::map<QString, FinderColor> {};
    job.ratings = std::map<QString, int> {};
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        Photo &photo = job.photos[i];
        job.decisions[photo.path] = ManualChoice::keep;
        photo.topics = QList<Topic> { momentTopic(day[i * day.size() / job.photos.size()]) };
        if (i % 3 == 0)
            (*job.finderColors)[photo.path] = FinderColor::red;
        (*job.ratings)[photo.path] = int(i % 5) + 1;
        if (i < pairs)
            photo.rawCompanion = OriginalFile { photo.path.section(u'.', 0, 0) + QStringLiteral(".CR3"),
                photo.size * 4, photo.modified };
    }
    job.rescreenChanges = QList<SelectionChange> {
        { QStringLiteral("astronaut-eyes-closed.jpg"), QStringLiteral("已排除"), QStringLiteral("已保留"),
            std::nullopt, QStringLiteral("补位") },
        { QStringLiteral("coffee.jpg"), QStringLiteral("已保留"), QStringLiteral("已排除"), std::nullopt,
            QStringLiteral("相似画面") },
    };
    return job;
}

void openProject(ScreenStage &stage, const WeddingJob &job)
{
    ScreenStage::store({ job });
    stage.view().setSawProjectGuide(true);
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    ScreenStage::waitUntil([&] { return stage.view().workArea().page()->objectName() == u"page-review"; });
}

DeliveryExportSheet *deliverySheet(ScreenStage &stage)
{
    return stage.window().findChild<DeliveryExportSheet *>();
}

} // namespace

QList<ScreenState> deliveryStates()
{
    return {
        // Every kept photo, more than the cap allows: the count notice and the export refused.
        { QStringLiteral("delivery-over-cap"),
            [](ScreenStage &stage) {
                WeddingJob job = keptDay(stage, 4);
                job.rules.quantity = QuantityMode::cap;
                job.rules.count = int(job.photos.size()) - 3;
                openProject(stage, job);
                stage.view().requestExport(std::nullopt);
            } },
        // Four photos marked in the grid, narrowed to the red ones.
        { QStringLiteral("delivery-selection"),
            [](ScreenStage &stage) {
                const WeddingJob job = keptDay(stage, 0);
                openProject(stage, job);
                DeliveryExportRequest request;
                request.selection = QSet<QString> {};
                for (int i = 0; i < 4; ++i)
                    request.selection->insert(job.photos[i].path);
                request.scope.color = FinderColor::red;
                stage.view().setExportRequest(request);
            } },
        // The topic menu open, two topics chosen.
        { .name = QStringLiteral("delivery-menu"),
            .enter =
                [](ScreenStage &stage) {
                    openProject(stage, keptDay(stage, 4));
                    DeliveryExportRequest request;
                    request.scope.topics
                        = { momentTopic(WeddingMoment::preparation), momentTopic(WeddingMoment::tea) };
                    stage.view().setExportRequest(request);
                },
            .open = [](ScreenStage &stage) { deliverySheet(stage)->topicMenu()->popUp(); } },
        { QStringLiteral("sync-raw-jpeg"),
            [](ScreenStage &stage) {
                openProject(stage, keptDay(stage, 4));
                stage.view().setShowingSyncXMP(true);
            } },
        { QStringLiteral("sync-jpeg-only"),
            [](ScreenStage &stage) {
                openProject(stage, keptDay(stage, 0));
                stage.view().setShowingSyncXMP(true);
            } },
    };
}
