#include "PageStates.h"

#include "sheets/RetainedCheckSheet.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QThread>

namespace {

// The stage's scanned project opened, its photos given one camera body and times `apart` seconds apart
// (the fixtures carry no capture data), stored as such; the check's request over all of them.
RetainedCheckRequest openChecked(ScreenStage &stage, double apart = 1)
{
    WeddingJob job = stage.scannedProject();
    for (qsizetype index = 0; index < job.photos.size(); ++index) {
        Photo &photo = job.photos[index];
        photo.camera = QStringLiteral("机身 A 0412");
        photo.captured = 737'000'000.0 + apart * double(index);
    }
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    RetainedCheckRequest request;
    request.projectID = job.id;
    for (const Photo &photo : job.photos)
        request.frames.append({ photo.path, photo.camera, photo.captured, photo.preview });
    return request;
}

RetainedCheckSheet *shownCheck(ScreenStage &stage)
{
    RetainedCheckSheet *sheet = nullptr;
    ScreenStage::waitUntil([&] {
        sheet = stage.window().findChild<RetainedCheckSheet *>();
        return sheet && sheet->isVisible();
    });
    return sheet;
}

} // namespace

QList<ScreenState> retainedCheckStates()
{
    return {
        // Held after its 16th frame until the sheet closes.
        { QStringLiteral("retained-check-progress"),
            [](ScreenStage &stage) {
                RetainedCheckRequest request = openChecked(stage);
                while (request.frames.size() < 40)
                    request.frames += request.frames.mid(0, 40 - request.frames.size());
                const RetainedCheckSheet::Check held
                    = [](const QList<RetainedSimilarity::Frame> &, const QString &,
                          const std::function<void(int)> &progress, const std::function<bool()> &cancelled) {
                          progress(16);
                          while (!cancelled())
                              QThread::msleep(20);
                          return RetainedSimilarity::Report {};
                      };
                auto *sheet
                    = new RetainedCheckSheet(stage.desk(), request, nullptr, held, nullptr, &stage.window());
                sheet->setWindowFlags(sheet->windowFlags() | Qt::Dialog);
                sheet->setWindowModality(Qt::WindowModal);
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->open();
                ScreenStage::waitUntil([sheet] { return sheet->processed() == 16; });
            } },
        // The program's check over the scanned project taken 20 s apart: no pair to compare.
        { QStringLiteral("retained-check-summary"),
            [](ScreenStage &stage) {
                RetainedCheckRequest request = openChecked(stage, 20);
                // Two frames without their preview, counted apart in the summary.
                request.frames[0].preview = QStringLiteral("missing.jpg");
                request.frames[1].preview = QStringLiteral("missing-2.jpg");
                stage.view().setRetainedCheck(request);
                RetainedCheckSheet *sheet = shownCheck(stage);
                ScreenStage::waitUntil([sheet] { return sheet && sheet->report(); });
            } },
        // 1 s apart the look-alike frames pair up: the first pair's page.
        { QStringLiteral("retained-check-pair"),
            [](ScreenStage &stage) {
                stage.view().setRetainedCheck(openChecked(stage));
                RetainedCheckSheet *sheet = shownCheck(stage);
                ScreenStage::waitUntil([sheet] { return sheet && sheet->page(); });
            } },
    };
}
