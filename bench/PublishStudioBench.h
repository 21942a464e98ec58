#pragma once

#include <QString>

// The studio's model timed (publish --studio FOLDER): with settings in a temporary folder of its own,
// never the user's, prints two medians of `runs`:
//     add\t<ms> ms       2,000 pictures in 20 folders added as one folder: collected, merged, sorted and
//                        drawn in the source list;
//     preview\t<ms> ms   a change of the settings until its new preview of FOLDER's first picture (a
//                        24-megapixel JPEG from tools/make-bench-jpegs) has arrived, the 80 ms wait
//                        included.
// Returns the exit status: 0, or 2 when FOLDER holds no picture.
int benchStudio(const QString &folder, int runs);
