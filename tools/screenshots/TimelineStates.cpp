#include "PageStates.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

QList<ScreenState> timelineStates()
{
    return {
        // The stage's scanned project with one start marked, and the timeline over it.
        { QStringLiteral("timeline"),
            [](ScreenStage &stage) {
                // Two camera bodies over two scenes an hour apart (the fixtures carry no capture data).
                WeddingJob job = stage.scannedProject();
                for (qsizetype index = 0; index < job.photos.size(); ++index) {
                    Photo &photo = job.photos[index];
                    photo.camera
                        = index % 2 == 0 ? QStringLiteral("机身 A 0412") : QStringLiteral("机身 B 7730");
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
            } },
    };
}
