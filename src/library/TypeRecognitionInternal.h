#pragma once

// The steps of the shooting-type recognition, for its own files and its tests; nothing else includes
// this header. All functions are pure (the look reads the sample file) and safe from any thread.

#include "library/EvenlySpaced.h"
#include "library/TypeRecognition.h"
#include "platform/vision/FaceLandmarkObservation.h"
#include "platform/vision/VisionObservations.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class VisionProvider;

namespace GenreRecognition {

// ---- Names ----

// One row of the name hint table: the type a name suggests when it holds one of the whole words
// `tokens` or one of the substrings `phrases`.
struct Hint {
    ShootingType type;
    QStringList phrases;
    QSet<QString> tokens;
};

// The ten rows; no row suggests `general`.
const QList<Hint> &nameHints();

// Folder names that say nothing about the shoot (compared lower-cased), so the parent folder is read.
const QSet<QString> &genericFolderNames();

// Case, width and diacritic folding: NFKD, non-spacing marks dropped, case-folded. "Ｗｅｄｄｉｎｇ"
// folds to "wedding", "Café" to "cafe".
QString folded(const QString &name);

// The maximal runs of letters or numbers of a folded name, taken by code point (Chinese characters
// are letters); everything else separates.
QStringList tokens(const QString &foldedName);

// The one type a name suggests, after the conflicts between matching hints are resolved; nothing when
// no hint or several types remain.
std::optional<ShootingType> nameType(const QString &name);

// The folder or file name of a path: its last non-empty component ("/a/b/" gives "b", "/" gives "").
QString lastName(const QString &path);

// The type that most votes went to, when it has enough of `total`: one vote when `total` is 1, else
// at least two, and at least `fraction` of `total` (inclusive). A tie for the top gives nothing.
std::optional<ShootingType> dominant(const QList<ShootingType> &votes, int total, double fraction);

// ---- Pictures ----

// The long side, in pixels, at which a sample is decoded for its look.
inline constexpr int lookSize = 480;
// Only the classifier's best observations are read.
inline constexpr int maximumObservations = 12;

// One classification label as the label rules read it.
struct Label {
    QString name;
    float confidence = 0;

    bool operator==(const Label &) const = default;
};

// The labels of the first 12 observations, in order: each identifier split at ",", every non-empty
// part trimmed of white space and line breaks, lower-cased, spaces made "_" ("Wedding Cake" gives
// "wedding_cake"); each label keeps its observation's confidence.
QList<Label> labelsOf(const std::vector<ClassificationObservation> &observations);

// The look at one sample file: decoded at `lookSize`, classified, then examined for a product on a
// white backdrop and for large centred faces, all through `vision`.
SampleLook visualType(const QUrl &sample, const VisionProvider &vision);

// The look at an already decoded picture (the part of visualType after decoding).
SampleLook lookAt(const QImage &image, const VisionProvider &vision);

// The face rule: a close portrait has one or two faces, each at least `portraitFaceWidth` wide and
// `portraitFaceHeight` high, their horizontal centres within `portraitCentreMin`..`portraitCentreMax`
// (inclusive; normalised image coordinates). A failed face request is no portrait.
//
// The bounds were set for face rectangles that reach from the forehead to the chin; the face layer's
// boxes are tighter (eyebrows to chin): the half-length astronaut portrait of the fixtures has a box
// of 90 px in 480, 0.19 of the height, so it does not vote, while its head-and-shoulders crop
// (0.35 × 0.28) does. The bounds are kept as they stand: without a measurement of both kinds of box on
// the same pictures a wider rule would be a guess, and a missed portrait vote only leaves the type to
// the photographer, where a wrong one would claim what the pixels do not show.
inline constexpr double portraitFaceWidth = 0.16;
inline constexpr double portraitFaceHeight = 0.22;
inline constexpr double portraitCentreMin = 0.16;
inline constexpr double portraitCentreMax = 0.84;
bool closePortrait(const std::optional<QList<FaceLandmarkObservation>> &faces);

// A product photographed on a white studio backdrop: the picture, stretched to 32 × 32, has a border
// band of four pixels that is at least 91 % near-white and colourless around at least 70 pixels of
// something darker or coloured.
bool hasWhiteStudioBackdrop(const QImage &image);

} // namespace GenreRecognition
