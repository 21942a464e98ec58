#pragma once

#include "ReviewFixture.h"

#include "model/WeddingJob.h"

#include <QList>
#include <QRegion>
#include <QString>

class GalleryGrid;
class GalleryPane;

// A gallery test: a shoot (the day shoot unless named, or a job made by hand) opened on the review page
// of the window, whose gallery pane holds the grid.
class GalleryTest : public ReviewTest {
protected:
    // Opens the day shoot, changed by `edit` first.
    WeddingJob openDay(const std::function<void(WeddingJob &job)> &edit = {});
    // Stores a job made by hand (a finished project without files) and opens it.
    void openJob(const WeddingJob &job);

    GalleryPane *pane();
    GalleryGrid *grid();
    // Runs the event loop until the grid asks for no more thumbnails (false after 20 s).
    bool waitForThumbnails();
};

// A finished wedding job of `count` frames without files: one camera in one folder, a burst of three every
// 60 s; photo ids "IMG_0001.JPG" ...; every frame kept.
WeddingJob handJob(int count);

// Collects the regions a widget paints, from the moment it is made.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *widget);
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
