#pragma once

#include "model/WeddingJob.h"

#include <QList>
#include <QString>

// Small shoots scanned for real, once per test program, through the program's own scan environment (the
// on-device vision, the RAW decoder). Throws when a shoot can't be made or scanned.
namespace Shoot {

// The review shoot: generated JPEGs of each frame shape (landscape, portrait, square, 2:1 panorama), a grey
// one, a dated burst of three frames 0.3 s apart, a RAW + JPEG pair (a tiny DNG) and a truncated JPEG
// that can't be read. Its photo ids are below: the burst and the pair lie in two folders of the same name
// ("Look1") under different parents, as the looks of a client might.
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

// The day shoot: the review shoot and a dated day of one camera beside it, two capture scenes an hour
// apart: the morning (three frames 20 s apart from 10:00:00, then a burst of four frames 0.3 s apart at
// 10:01:00) and the evening in a subfolder (three frames 25 s apart from 11:00:00).
inline const QList<QString> morning { QStringLiteral("day/morning-1.jpg"),
    QStringLiteral("day/morning-2.jpg"), QStringLiteral("day/morning-3.jpg") };
inline const QList<QString> morningBurst { QStringLiteral("day/burst-1.jpg"),
    QStringLiteral("day/burst-2.jpg"), QStringLiteral("day/burst-3.jpg"), QStringLiteral("day/burst-4.jpg") };
inline const QList<QString> evening { QStringLiteral("day/evening/evening-1.jpg"),
    QStringLiteral("day/evening/evening-2.jpg"), QStringLiteral("day/evening/evening-3.jpg") };

// The portraits: the astronaut portrait of the face fixtures (one person, eyes open) and its copy with the
// eyes closed, undated.
inline const QString openEyes = QStringLiteral("people/portrait.jpg");
inline const QString closedEyes = QStringLiteral("people/portrait-closed.jpg");

// A scanned shoot: its finished, proposed job and where its scan previews lie.
struct Scanned {
    WeddingJob job;
    QString previewFolder;
};

const Scanned &review();
const Scanned &day();
const Scanned &portraits();

} // namespace Shoot
