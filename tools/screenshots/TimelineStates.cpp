#include "PageStates.h"

#include "sheets/MomentTimeline.h"
#include "sheets/TimelineList.h"
#include "sheets/TimelineRows.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

// The stage's scanned project with one start marked, and the timeline over it.
MomentTimeline *showTimeline(ScreenStage &stage)
{
    // Two camera bodies over two scenes an hour apart (the fixtures carry no capture data).
    WeddingJob job = stage.scannedProject();
    for (qsizetype index = 0; index < job.photos.size(); ++index) {
        Photo &photo = job.photos[index];
        photo.camera = index % 2 == 0 ? QStringLiteral("机身 A 0412") : QStringLiteral("机身 B 7730");
        photo.captured = 737'000'000.0 + (index < 5 ? 0 : 3600) + 20.0 * double(index);
    }
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    for (const Photo &photo : stage.desk().photos()) {
        if (photo.captured) {
            stage.desk().setAnchor(photo, WeddingMoment::banquet);
            break;
        }
    }
    stage.view().setShowingTimeline(true);
    MomentTimeline *sheet = nullptr;
    ScreenStage::waitUntil([&] {
        sheet = stage.window().findChild<MomentTimeline *>();
        return sheet && sheet->isVisible();
    });
    return sheet;
}

} // namespace

QList<ScreenState> timelineStates()
{
    return {
        { QStringLiteral("timeline"), [](ScreenStage &stage) { showTimeline(stage); } },
        // Reached by the keyboard: the focus ring round the second start's row.
        { QStringLiteral("timeline-keyboard"),
            [](ScreenStage &stage) {
                MomentTimeline *sheet = showTimeline(stage);
                TimelineList &list = *sheet->list();
                list.setFocus();
                const TimelineRows &rows = list.rows();
                for (int row = 0, starts = 0; row < rows.rowCount(); ++row) {
                    if (rows.row(row).kind == TimelineRow::Kind::start && ++starts == 2)
                        list.setCurrentIndex(rows.index(row, TimelineRows::action));
                }
            } },
    };
}
