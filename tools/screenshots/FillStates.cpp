/*
 * Shows the fill sheet with four alternates to pick from and with none, both through openFill,
 * which edits a copy of the scanned project and stores it before opening its page and setting the
 * request.
 */
#include "PageStates.h"

#include "sheets/FillSheet.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

namespace {

// Opens the stage's scanned project, `alternates` of its photos set aside as scored alternates, and the
// fill sheet for a shortfall of 2.
void openFill(ScreenStage &stage, int alternates)
{
    WeddingJob job = stage.scannedProject();
    std::map<QString, Proposal> plan = job.plan.value_or(std::map<QString, Proposal> {});
    int made = 0;
    for (const Photo &photo : job.photos) {
        // Photos with an error are passed over without counting towards `alternates`, so a project
        // short of readable photos yields fewer.
        if (made == alternates || photo.error)
            continue;
        Proposal &proposal = plan[photo.path];
        proposal.state = ProposalState::alternate;
        // Four alternates score 10, 9, 8 and 7, so no two of them tie.
        proposal.fillScore = 10.0 - made;
        proposal.reason = QStringLiteral("同组已保留更清晰的一张 · 可作补充");
        ++made;
    }
    job.plan = plan;
    ScreenStage::store({ job });
    stage.desk().navigate(DeskRoute::projectPage(job.id));
    FillRequest request;
    request.count = 2;
    stage.view().setFillRequest(request);
}

} // namespace

QList<ScreenState> fillStates()
{
    return {
        { QStringLiteral("fill-candidates"),
            [](ScreenStage &stage) {
                openFill(stage, 4);
                // The pick goes through the sheet's model, so the sheet has to be found first.
                FillSheet *sheet = nullptr;
                ScreenStage::waitUntil(
                    [&] { return (sheet = stage.window().findChild<FillSheet *>()) != nullptr; });
                sheet->model().pickFirst(2);
            } },
        { QStringLiteral("fill-none"), [](ScreenStage &stage) { openFill(stage, 0); } },
    };
}
