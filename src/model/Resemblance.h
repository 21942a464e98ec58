#pragma once

struct Photo;

namespace Selection {

// How different two frames look from their colour blocks (`Photo::blocks`, red, green and blue means per
// cell on the 0 to 255 scale): 0 for identical blocks, larger the more they differ, +infinity when the two
// can't be compared (a's list empty, the lists of different lengths, or a list that doesn't hold whole
// red-green-blue triples). With `colorAware` the mean absolute channel difference; without it the mean
// absolute difference of the cells' Rec. 709 luma (times 3, over the same count of values), so that a
// colour frame and its black-and-white version compare on one scale.
//
// Pure and symmetric; reads the lists in place and allocates nothing. Safe on any thread.
double resemblance(const Photo &a, const Photo &b, bool colorAware);

} // namespace Selection
