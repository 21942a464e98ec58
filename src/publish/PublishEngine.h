#pragma once

#include "publish/PublishGeometry.h"
#include "publish/PublishSettings.h"
#include "publish/PublishTarget.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// One source picture to one finished output bitmap for one target: `load` reads the picture at a bounded
// size, `render` lays it onto a white canvas of the target's exact size (fill with a face-aware crop,
// fit on white, or fit over a blurred copy of itself) and draws the watermark. Nothing here writes a
// file: the pipeline encodes and writes the outputs, and the Publish Studio's live preview uses the
// same two calls.
//
// Coordinates: the layout and the watermark are placed in the canvas's lower-left coordinates
// (publish/PublishGeometry.h), in which face boxes are given too; drawing flips them once.
//
// Thread contract: stateless functions, any thread, several at once; each call works on its own
// bitmaps. The only shared state is the logo cache (publish/WatermarkCache.h). Text drawing needs the
// application's QGuiApplication to exist.
namespace PublishEngine {

// The smallest and largest long side `load` decodes at.
inline constexpr int minimumLoadSize = 1080;
inline constexpr int maximumLoadSize = 4096;

// The first picture of the file, upright (its orientation applied), in sRGB, its long side at most
// `maxPixelSize` clamped to 1080 … 4096 (never enlarged). Throws PublishError `unreadable` with the
// file's name when it can't be decoded or is not stored whole (a JPEG cut short, as the scan refuses it:
// imaging/ImageCompleteness.h), and `undecodableName` when its name on disk is not valid UTF-8.
QImage load(const QString &path, int maxPixelSize);

// The output bitmap of exactly spec.width × spec.height pixels (opaque RGB32): the picture laid out by
// the settings' fit and marked with their watermark. `faces` steer the fill crop (and the fill that
// stands in for a blur that can't be made); none means a centred crop. Throws PublishError
// `renderFailed` ("无法创建画布") when the canvas can't be allocated.
QImage render(const QImage &picture, const PublishSpec &spec, const PublishSettings &settings,
    const QList<PublishFaceBox> &faces);

// Draws the watermark onto a canvas of `size` through `painter`; nothing when there is nothing to draw
// (kind none, opacity or scale at most 0, an empty text, no logo path, a logo that can't be decoded).
// Never fails.
void drawWatermark(const WatermarkConfig &config, QPainter &painter, QSize size);

// Whether a logo that the watermark would draw on a canvas `canvasWidth` pixels wide stays out because
// its file can't be read (refused, missing, undecodable, a JPEG cut short). False when no logo is to be
// drawn (another kind, no path, opacity or scale at most 0). The logo is decoded for that width and
// cached.
bool logoUnreadable(const WatermarkConfig &config, double canvasWidth);

// A text watermark as it is set on a canvas `canvasWidth` pixels wide: the text as one line (tabs and
// line breaks turned into blanks, other control characters and bidirectional formatting characters
// dropped) and trimmed of white space,
// in the semibold sans-serif CJK face at 0.032 × the width, letter-spaced by 0.04 × that size, set
// smaller when its line box is wider than `scale` × the width so that it is exactly that wide. None
// for a text that is empty once trimmed.
//
// The face is laid out once at a whole reference size and drawn scaled to the exact fractional size:
// font engines round a font's own pixel size, which would make the text wider or narrower than asked.
struct TextWatermark {
    QString text;
    QFont font; // at `referencePixelSize`
    double pixelSize = 0; // the size it is drawn at
    QSizeF size; // of its line box at that size: advance width and line height
    double ascent = 0; // from the top of the line box to the baseline, at that size

    static constexpr int referencePixelSize = 200;
    double factor() const { return pixelSize / referencePixelSize; }
};
std::optional<TextWatermark> textWatermark(const QString &text, double scale, double canvasWidth);

} // namespace PublishEngine
