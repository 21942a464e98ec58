#pragma once

#include "model/Photo.h"
#include "model/PhotoTraits.h"

// Whether the wedding coverage may look at a photo at all: its original was read and the frame is not
// almost empty. Pure; safe on any thread.
inline bool readable(const Photo &photo)
{
    return !photo.error && !nearlyBlank(photo);
}
