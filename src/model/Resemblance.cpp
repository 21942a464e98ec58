#include "model/Resemblance.h"

#include "model/Photo.h"

#include <cmath>
#include <limits>

double Selection::resemblance(const Photo &a, const Photo &b, bool colorAware)
{
    const qsizetype n = a.blocks.size();
    // A stored document may hold a list cut inside a cell; such a signature is not comparable rather
    // than read past its end.
    if (n == 0 || b.blocks.size() != n || n % 3 != 0)
        return std::numeric_limits<double>::infinity();
    const int *left = a.blocks.constData();
    const int *right = b.blocks.constData();
    double sum = 0.0;
    for (qsizetype i = 0; i < n; i += 3) {
        // 64-bit differences: a stored list may hold any int, and int - int can overflow.
        const qint64 dR = qint64(left[i]) - right[i];
        const qint64 dG = qint64(left[i + 1]) - right[i + 1];
        const qint64 dB = qint64(left[i + 2]) - right[i + 2];
        if (colorAware) {
            sum += double(std::abs(dR));
            sum += double(std::abs(dG));
            sum += double(std::abs(dB));
        } else {
            sum += 3.0 * std::abs(0.2126 * double(dR) + 0.7152 * double(dG) + 0.0722 * double(dB));
        }
    }
    return sum / double(n);
}
