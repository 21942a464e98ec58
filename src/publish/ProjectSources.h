#pragma once

#include "model/Photo.h"
#include "publish/PublishPipeline.h"

#include <QList>
#include <QUrl>

// The photos of an open project as sources of a publish run: what the studio takes "from the project".
//
// Thread contract: pure functions over values; any thread.
namespace ProjectSources {

// The boxes that steer a photo's fill crop: its faces, else its animal subjects, else none; each box as
// the photo record holds it (normalised, origin at the lower left), in the record's order.
QList<PublishFaceBox> faceBoxes(const Photo &photo);

// One source per photo, in the given order, whose own file (under the project's folder `root`) has an
// extension the pipeline takes; a photo whose own file is a RAW file is left out, whatever its companion.
QList<PublishSource> sources(const QUrl &root, const QList<Photo> &photos);

} // namespace ProjectSources
