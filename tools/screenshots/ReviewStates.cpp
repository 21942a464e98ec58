#include "PageStates.h"
#include "WeddingDay.h"

#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QDir>

namespace {

Rules quantity(QuantityMode mode, int count)
{
    Rules rules;
    rules.quantity = mode;
    rules.count = count;
    return rules;
}

Delivery::Attempt attempt(ScreenStage &stage, int failures, int warnings)
{
    Delivery::Attempt attempt;
    attempt.location
        = QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("交付/照片交付-20240922-101500"), 0));
    for (int i = 0; i < failures; ++i)
        attempt.failures[QStringLiteral("A机/IMG_%1.CR3").arg(i + 1, 4, 10, QLatin1Char('0'))]
            = QStringLiteral("原片已移动或删除");
    for (int i = 0; i < warnings; ++i)
        attempt.warnings[QStringLiteral("B机/IMG_%1.CR3").arg(i + 4, 4, 10, QLatin1Char('0'))]
            = QStringLiteral("无法写入颜色标记");
    return attempt;
}

// The day delivered once: the delivery ends at once with `record`.
void delivered(ScreenStage &stage, const WeddingJob &job, const Delivery::Attempt &record)
{
    stage.finishedDelivery = record;
    openReview(stage, job);
    stage.desk().exportTo(QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("交付"), 0)), false,
        std::nullopt, OriginalFormat {}, false, false, XMPLabelPreset::bridgeCN, 0, false);
    ScreenStage::waitUntil([&] { return !stage.desk().busy() && stage.desk().result(); });
    ScreenStage::waitUntil([&] { return stage.view().workArea().page()->objectName() == u"page-review"; });
}

} // namespace

QList<ScreenState> reviewStates()
{
    return {
        { QStringLiteral("review-plain"),
            [](ScreenStage &stage) { openReview(stage, weddingDay(stage, {})); } },
        // Every item of the header: unreadable files, a target short of photos, the last rescreen's
        // changes, a note, and a delivery that left failures and marking notes.
        { QStringLiteral("review-header-all"),
            [](ScreenStage &stage) {
                WeddingJob job
                    = weddingDay(stage, { .unreadable = 3, .rules = quantity(QuantityMode::target, 600) });
                job.rules.note = QStringLiteral("仪式全程多留\n合影每组至少 2 张");
                job.rescreenChanges = QList<SelectionChange>(12);
                delivered(stage, job, attempt(stage, 3, 2));
            } },
        // The notices that only tell: above the cap in gold, and a delivery with marking notes.
        { QStringLiteral("review-header-notes"),
            [](ScreenStage &stage) {
                const WeddingJob job
                    = weddingDay(stage, { .kept = 612, .rules = quantity(QuantityMode::cap, 600) });
                delivered(stage, job, attempt(stage, 0, 2));
            } },
        // A project delivered before: the reveal of its folder, and a target exceeded.
        { QStringLiteral("review-last-delivery"),
            [](ScreenStage &stage) {
                WeddingJob job
                    = weddingDay(stage, { .kept = 612, .rules = quantity(QuantityMode::target, 600) });
                job.lastDelivery = QUrl::fromLocalFile(
                    stage.sourceFolder(QStringLiteral("交付/照片交付-20240922-101500"), 0));
                openReview(stage, job);
            } },
        // The bursts, two frames selected: "锁定对比" under the facets.
        { QStringLiteral("review-burst"),
            [](ScreenStage &stage) {
                openReview(stage, weddingDay(stage, {}));
                stage.desk().clearGalleryFilters();
                stage.desk().setFilter(GalleryStatus::burst);
                const QList<QString> ids = stage.desk().galleryIDs();
                stage.view().setMarked({ ids.value(0), ids.value(1) });
            } },
    };
}
