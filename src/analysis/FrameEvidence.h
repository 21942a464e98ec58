#pragma once

#include "model/Photo.h"
#include "model/Topic.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// Text cues read from a photo's file name and path: the product view a file name names, the SKU code
// a path carries, the subject topics a path names, and whether a file name says the frame was made
// with a motion technique whose blur belongs to the picture.
//
// Every cue test is a case-sensitive substring test with no word boundaries; callers lowercase the
// text first (every Latin cue is lower case). The tables and the SKU pattern are built once per
// process on first use and only read afterwards, so every function may run on any thread at once.
namespace FrameEvidence {

struct NamedView {
    QString key; // "front", "back", "left", "right", "side", "top", "bottom", "angle"
    QStringList cues;
};

struct NamedTopic {
    Topic topic;
    QStringList cues;
};

// The product views, in the order that decides between them.
const QList<NamedView> &namedViews();
// The subject topics a path can name, in table order.
const QList<NamedTopic> &namedTopics();
// The cues of one row of namedTopics (empty when the topic has no row).
QStringList cuesOf(Topic topic);
// File-name cues of a deliberate motion technique (panning, slow shutter, long exposure...).
const QStringList &motionTreatmentCues();
// Matches a SKU code in one path component; capture group 1 is the code.
const QRegularExpression &skuPattern();

// Whether the text contains at least one of the cues (false for no cues).
bool hasCue(const QString &text, const QStringList &cues);
// The view key of the first row of namedViews one of whose cues the lowercased name contains.
std::optional<QString> productView(const QString &lowercasedName);
// The last component of a path without its extension (FilePath::stem), lowercased.
QString fileStem(const QString &path);
// The SKU code a path carries: the last component (walking from the file towards the root) that
// contains "sku" and in which skuPattern matches gives its first match's code.
std::optional<QString> skuCode(const QString &path);

bool hasNamedMotionTreatment(const Photo &photo);
bool suggestsIntentionalMotion(const Photo &photo, const QList<Topic> &tags);
// Whether two product shots must never stand in for each other: different named views, different
// SKU codes, or different folders.
bool differsForCommerce(const Photo &a, const Photo &b);

} // namespace FrameEvidence
