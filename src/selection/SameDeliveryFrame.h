#pragma once

struct Photo;

namespace Selection {

// Whether delivering both photos would deliver the same frame twice: at most 1.8 s apart on the same
// camera in the same folder, the same rendering and nearly the same aspect, colour layout and luminance
// hash, with vision results and a camera text for a, and then the equivalent-frame test of the grouping.
//
// Pure; any thread.
bool sameDeliveryFrame(const Photo &a, const Photo &b);

} // namespace Selection
