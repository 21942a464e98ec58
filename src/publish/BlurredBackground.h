#pragma once

#include <QImage>
#include <QSize>

#include <optional>

namespace PublishEngine {

// The background of the blur layout on a canvas of `canvas` pixels: the picture scaled to cover the
// canvas, laid with its lower-left corner on the canvas's lower-left corner (so the canvas shows the
// lower-left part of the scaled picture, not its centre), then blurred with a Gaussian of standard
// deviation `blurSigma` canvas pixels over a transparent surround. Wherever an edge of the scaled picture
// lies on an edge of the canvas (always the left and the bottom one) the background fades toward
// transparency, and so toward the white canvas under it. Premultiplied ARGB, exactly the canvas size;
// none when the blur can't be made (the caller falls back to a face-aware fill).
//
// Thread contract: pure; any thread, several at once.
inline constexpr double blurSigma = 28;

std::optional<QImage> blurredBackground(const QImage &picture, QSize canvas);

} // namespace PublishEngine
