#pragma once

#include <QSet>
#include <QString>

struct WeddingJob;

namespace Selection {

// The photos whose vertical exposure band is part of the scene rather than a fault: a band near a side
// edge (at most 0.22 of the width), not a flash-sync band and not too dark, with a brightness range of at
// least 25 down its edge column of colour blocks, beside at least two sharp subjects (detail 18 or more)
// that stand more than 0.035 of the width clear of it, and that repeats (cut within 3 steps, dark within
// 12, contrast within 19) on the same side in every similar frame of the series: the frames within ten
// places and 18 seconds of the photo in capture order, of the same camera, size, colour kind, folder and
// number of subjects, whose colour blocks resemble it (below 10). At least three such frames, the photo
// included. Photos lacking any of that data are left out.
//
// Pure; any thread may call it on its own copy of a job.
QSet<QString> stableBackgroundBands(const WeddingJob &job);

} // namespace Selection
