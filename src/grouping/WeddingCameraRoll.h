#pragma once

#include <QList>

struct Photo;

// Camera rolls: a set of photos split per camera body (`Photo::camera`) and folder, each roll in capture
// order. Rolls are never merged across cameras and no clock offset between cameras is guessed.
//
// Thread contract: pure; any thread may call these on its own copies.
namespace WeddingCameraRoll {

// The rolls of the dated photos (undated ones are dropped), each sorted stably by `chronological`. Rolls
// come in a fixed order: by their first capture time, then camera text and folder in plain text order.
QList<QList<Photo>> ordered(const QList<Photo> &photos);

// Whether a comes before b: by capture time, an undated photo after every dated one; equal times, or
// two undated photos, by path in plain text order (IMG_10.JPG before IMG_9.JPG).
bool chronological(const Photo &a, const Photo &b);

} // namespace WeddingCameraRoll
