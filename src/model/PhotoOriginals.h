#pragma once

#include "model/OriginalFile.h"

#include <QList>
#include <QString>

struct Photo;

// The files that make up a photo: its own original, followed by the other file of its RAW + JPEG pair
// when it has one. Pure; any thread may call these.
QList<OriginalFile> originals(const Photo &photo);

// The originals' extensions upper-cased, in that order, joined by " + " ("CR3 + JPG").
QString formatLabel(const Photo &photo);
