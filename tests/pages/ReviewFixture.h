#pragma once

#include "PageFixture.h"
#include "ScannedShoot.h"

#include "model/GalleryStatus.h"

#include <QString>

#include <functional>

class QMimeData;
class ReviewPage;
class StatusButton;

// A review page test: a copy of a scanned shoot (the review shoot unless named), changed first for the
// cases no scan makes, stored in the test's library with its scan previews, and opened on the review page
// of the window.
class ReviewTest : public PageTest {
protected:
    // Opens the shoot (as `edit` changes it) and returns what was stored.
    WeddingJob openShoot(const std::function<void(WeddingJob &job)> &edit = {});
    WeddingJob openShoot(const Shoot::Scanned &shoot, const std::function<void(WeddingJob &job)> &edit = {});

    ReviewPage *reviewPage();
    StatusButton *statusButton(GalleryStatus status);
    // Drags `data` onto the status button and drops it there, as the desktop delivers a drop: whether
    // the button accepted the drag when it entered, and the drop.
    struct Dropped {
        bool entered = false;
        bool dropped = false;
    };
    Dropped drop(GalleryStatus status, const QMimeData &data);
    // Lets the window follow (the page updates on the next turn of the event loop).
    static void settle() { PageTest::settle(); }
};
