#pragma once

#include "ScreenStage.h"

#include "model/Rules.h"
#include "model/WeddingJob.h"

// A scanned wedding day as the review page meets it: `photos` frames from two bodies in bursts of three,
// 0.3 s apart, the bursts 20 s apart and a new scene every ten bursts; the engine's proposals keep the
// first `kept`, and of the rest send every fifth to review, every seventh to the technical problems and
// the others to the alternates; the first `unreadable` frames could not be read. Every frame names a
// scan-time preview ("IMG_0001.jpg"); `drawPreviews` draws them.
struct WeddingDay {
    int photos = 1260;
    int kept = 588;
    int unreadable = 0;
    Rules rules;
    QString firstCamera = QStringLiteral("A机"); // the folders of the two bodies
    QString secondCamera = QStringLiteral("B机");
};

WeddingJob weddingDay(ScreenStage &stage, const WeddingDay &day);

// Draws the scan-time previews of the job's readable frames into its preview folder under the data root:
// one picture per burst (its frames alike), a new light for every scene.
void drawPreviews(const WeddingJob &job);

// Draws the job's previews, stores it, opens it on the review page and waits for the grid's thumbnails.
void openReview(ScreenStage &stage, const WeddingJob &job);
// Runs the event loop until the grid asks for no more thumbnails.
void waitForThumbnails(ScreenStage &stage);
