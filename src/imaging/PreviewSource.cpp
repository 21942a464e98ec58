/*
 * Turns a preview request into a pixel size, a text key that begins with it, and a hash that
 * agrees with equality.
 */
#include "imaging/PreviewSource.h"

#include "model/ScanPreview.h"

#include <QHashFunctions>

#include <bit>

int longSide(PreviewSize size)
{
    switch (size) {
    case PreviewSize::thumbnail:
        return 540;
    case PreviewSize::fit:
        return ScanPreview::longSide; // the size of the scan-time preview, which serves it
    case PreviewSize::detail:
        return 4800;
    }
    Q_UNREACHABLE();
}

QString PreviewSource::key(PreviewSize size) const
{
    const QChar bar = QLatin1Char('|');
    // Formatting the time as a decimal would round close times to one key; the bit pattern keeps
    // them apart.
    return QString::number(longSide(size)) + bar + QString::number(std::bit_cast<quint64>(modified)) + bar
        + QString::number(bytes) + bar + QString::number(fingerprint) + bar + original;
}

size_t qHash(const PreviewSource &source, size_t seed)
{
    return qHashMulti(seed, source.original, source.scanned.value_or(QString()), source.scanned.has_value(),
        source.modified, source.bytes, source.fingerprint);
}
