#pragma once

#include "PageFixture.h"

#include "model/GalleryStatus.h"

#include <QString>

#include <functional>

class QMimeData;
class ReviewPage;
class StatusButton;

// A small shoot scanned for real, once per test program, through the program's own scan environment
// (the on-device vision, the RAW decoder): generated JPEGs of each frame shape (landscape, portrait,
// square, 2:1 panorama), a grey one, a burst of three frames 0.3 s apart, a RAW + JPEG pair (a tiny DNG)
// and a truncated JPEG that can't be read. The photo ids are below: the burst and the pair lie in two
// folders of the same name ("Look1") under different parents, as the looks of a client might.
namespace Shoot {

inline const QString landscape = QStringLiteral("frames/landscape.jpg");
inline const QString portrait = QStringLiteral("frames/portrait.jpg");
inline const QString square = QStringLiteral("frames/square.jpg");
inline const QString panorama = QStringLiteral("frames/panorama.jpg");
inline const QString grey = QStringLiteral("frames/grey.jpg");
inline const QString morningLook = QStringLiteral("morning/Look1");
inline const QString eveningLook = QStringLiteral("evening/Look1");
inline const QList<QString> burst { morningLook + QStringLiteral("/burst-1.jpg"),
    morningLook + QStringLiteral("/burst-2.jpg"), morningLook + QStringLiteral("/burst-3.jpg") };
inline const QString rawPair = eveningLook + QStringLiteral("/IMG_0100.JPG"); // with IMG_0100.DNG beside it
inline const QString truncated = QStringLiteral("broken/truncated.jpg");

// The scanned job (finished and proposed) and where its scan previews lie; the same for every test of
// the program. Throws when the shoot can't be made or scanned.
const WeddingJob &job();
QString previewFolder();

} // namespace Shoot

// A review page test: a copy of the scanned shoot, changed first for the cases no scan makes, stored in
// the test's library with its scan previews, and opened on the review page of the window.
class ReviewTest : public PageTest {
protected:
    // Opens the shoot (as `edit` changes it) and returns what was stored.
    WeddingJob openShoot(const std::function<void(WeddingJob &job)> &edit = {});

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
