#pragma once

#include "model/ShootingType.h"
#include "model/TypeSuggestion.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

// Suggests the shooting type of a new project, with the one sentence shown beside the suggestion. It
// reads, in this order, the project folder's name, the names of a few sample photos and of their
// folders, the name of the folder above a generically named originals folder ("底片", "jpg", ...), and
// last the pictures of the samples, looked at one after the other.
//
// Thread contract: synchronous, on the caller's (background) thread; the name tables and label sets it
// reads are built once, thread-safely, and never change.
namespace GenreRecognition {

// What a look at one sample's picture found. `readable` is false only when the picture could not be
// decoded or classified; such a sample does not count as looked at.
struct SampleLook {
    bool readable = false;
    std::optional<ShootingType> type;

    bool operator==(const SampleLook &) const = default;
};

// Looks at one sample photo (a file URL). Must not throw; everything it decodes is released when it
// returns, so only one sample's images are held at a time.
using LookAtSample = std::function<SampleLook(const QUrl &sample)>;

// The program's look: the sample decoded at 480 pixels and examined by the on-device vision requests
// (one shared provider for the process). It tells portraits from the faces; other types need labels
// that the installed classifier does not emit.
SampleLook lookOnDevice(const QUrl &sample);

// The suggested type and its reason; never fails. `root` is the project's folder (a file URL, usually
// ending in "/"); `samples` are file URLs of its photos (at most 12 are used, evenly spaced). Before
// each picture is looked at, `cancelled` is asked (an empty function never cancels); once it answers
// true no further sample is looked at and the suggestion is made from those already seen.
TypeSuggestion infer(const QUrl &root, const QList<QUrl> &samples,
    const std::function<bool()> &cancelled = {}, const LookAtSample &look = lookOnDevice);

} // namespace GenreRecognition
