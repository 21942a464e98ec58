#pragma once

#include "GroupingFixtures.h"

#include "model/WeddingJob.h"

#include <QList>
#include <QString>

// Colour blocks and a fingerprint of their own for each whole second of capture time: frames taken within
// one second show one view, frames of other seconds look nothing alike.
inline void giveContent(Photo &photo)
{
    quint64 state = 0x9E37'79B9'7F4A'7C15ULL * quint64(*photo.captured + 1);
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    photo.fingerprint = next();
    photo.blocks.clear();
    for (int i = 0; i < 192; ++i)
        photo.blocks.append(int(next() % 256));
}

// Small finished jobs for the review state: readable frames of one camera in one folder, all within 45 s
// of each other so that they form one capture scene. Frames 0.3 s apart form a burst run; frames 5 s
// apart are separate captures that no neighbour rule pairs.
inline WeddingJob reviewJob(const QList<double> &times)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/review/"));
    job.finished = true;
    job.plan = std::map<QString, Proposal>();
    for (qsizetype i = 0; i < times.size(); ++i) {
        job.photos.append(frame(QStringLiteral("IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')), times[i]));
        giveContent(job.photos.last());
    }
    return job;
}

// The id of the job's photo at 1-based position `n`.
inline QString id(int n)
{
    return QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
}

inline QList<QString> ids(std::initializer_list<int> numbers)
{
    QList<QString> result;
    for (int n : numbers)
        result.append(id(n));
    return result;
}

// The photo lists of groups or sections, to compare them at once.
template <class Item> QList<QList<QString>> photoLists(const QList<Item> &items, QList<QString> Item::*photos)
{
    QList<QList<QString>> lists;
    for (const Item &item : items)
        lists.append(item.*photos);
    return lists;
}
