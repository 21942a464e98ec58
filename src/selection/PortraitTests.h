#pragma once

struct Photo;

// Comparisons of two photos of people: whether they repeat one portrait set-up (the same single sitter
// in the same place and pose, or the same group line-up), and whether one differs enough from the other
// to be worth keeping beside it. Face boxes are fractions of the image with the origin at the bottom-left;
// colour differences are on the 0 to 255 scale of the colour blocks; times are seconds.
//
// Thread contract: pure functions over values, safe on any thread at the same time.
namespace SceneSelection {

// The overall colour shift between two photos: per channel the summed block differences a - b, their
// absolute values added and divided by the number of values; a shift of every value by d gives d, while
// local changes of opposite sign cancel. +infinity when a has no blocks or b has a different number.
double colorDistance(const Photo &a, const Photo &b);

// Whether `a` differs enough from `from` that both are worth keeping: another frame direction; a new
// expression (a subject's mouth opening changed by more than 0.12); or a clearly different subject size
// (the tallest subjects 1.3 times apart) or, outside formal groups, head turn (0.57 rad) together with
// different colours (a resemblance of 18 for two formal groups, 8 otherwise). False when either has no
// subjects.
bool distinctPortrait(const Photo &a, const Photo &from);

// Whether the two photos, taken `seconds` apart (only compared with upper bounds, so a negative value
// passes them), repeat one set-up: two single portraits of one face in the same place, size, turn and
// colours within 32 s; or two formal groups of as many subjects, in line face by face, within 240 s
// (95 s when the framing changed). Never for photos of a different colour kind, an unreadable or nearly
// blank photo, or any other pair of frames.
bool portraitMatch(const Photo &a, const Photo &b, double seconds);

} // namespace SceneSelection
