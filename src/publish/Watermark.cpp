#include "publish/PublishEngine.h"
#include "publish/WatermarkCache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace PublishEngine {

namespace {

// The text's face: the CJK sans-serif the install script brings. Its Debian package has a Regular and a
// Bold face; semibold is asked for and the nearest face is used.
const QString fontFamily = QStringLiteral("Noto Sans CJK SC");
constexpr double fontShare = 0.032; // font size, of the canvas width
constexpr double letterSpacing = 0.04; // of the font size
constexpr double shadowAlpha = 0.45; // times the opacity
constexpr double shadowBlurShare = 0.18; // of the font size, at least minimumShadowBlur
constexpr double minimumShadowBlur = 2;
constexpr double shadowDrop = 0.04; // of the font size, downward
// A shadow's blur amount spreads about twice as far as a Gaussian's standard deviation.
constexpr double shadowBlurPerSigma = 2;

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isControl(char32_t c)
{
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// Marks that reorder the text around them: a typed or pasted one would draw the mark reversed.
bool isBidiFormatting(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

// The text as one line of visible characters: tabs and line breaks ("\r\n" is one) become blanks,
// other control characters and bidirectional formatting characters are dropped.
QString drawable(const QString &text)
{
    QString line;
    line.reserve(text.size());
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == u'\t' || isLineBreak(c)) {
            line += u' ';
            if (c == u'\r' && i + 1 < characters.size() && characters[i + 1] == u'\n')
                ++i;
        } else if (!isControl(c) && !isBidiFormatting(c)) {
            line += QStringView(QChar::fromUcs4(c));
        }
    }
    return line;
}

QFont watermarkFont()
{
    QFont font(fontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(TextWatermark::referencePixelSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * TextWatermark::referencePixelSize);
    return font;
}

// Draws the text with the top-left corner of its line box at `topLeft`.
void drawMark(QPainter &painter, const TextWatermark &mark, QPointF topLeft)
{
    painter.save();
    painter.translate(topLeft.x(), topLeft.y() + mark.ascent);
    painter.scale(mark.factor(), mark.factor());
    painter.setFont(mark.font);
    painter.drawText(QPointF(0, 0), mark.text);
    painter.restore();
}

// The text's shadow: its glyphs in black, blurred, as a premultiplied layer with `border` pixels around
// the line box.
QImage shadowLayer(const TextWatermark &mark, int border, double sigma)
{
    QImage layer(int(std::ceil(mark.size.width())) + 2 * border,
        int(std::ceil(mark.size.height())) + 2 * border, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return {};
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setPen(Qt::black);
        drawMark(painter, mark, QPointF(border, border));
    }
    try {
        cv::Mat pixels(layer.height(), layer.width(), CV_8UC4, layer.bits(), size_t(layer.bytesPerLine()));
        cv::GaussianBlur(pixels, pixels, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
    } catch (const cv::Exception &) {
        return {};
    }
    return layer;
}

void drawText(const WatermarkConfig &config, QPainter &painter, QSize size)
{
    const std::optional<TextWatermark> mark = textWatermark(config.text, config.scale, size.width());
    if (!mark)
        return;
    const double opacity = std::min(config.opacity, 1.0);
    const QPointF origin = watermarkOrigin(config.anchor, mark->size, size, config.margin * size.width());
    const QRectF box = flipped(QRectF(origin, mark->size), size.height());

    const double sigma = std::max(shadowBlurShare * mark->pixelSize, minimumShadowBlur) / shadowBlurPerSigma;
    const int border = int(std::ceil(3 * sigma));
    const QImage shadow = shadowLayer(*mark, border, sigma);
    painter.save();
    if (!shadow.isNull()) {
        painter.setOpacity(shadowAlpha * opacity);
        painter.drawImage(QPointF(box.x() - border, box.y() - border + shadowDrop * mark->pixelSize), shadow);
        painter.setOpacity(1);
    }
    painter.setPen(QColor::fromRgbF(1, 1, 1, float(opacity)));
    drawMark(painter, *mark, box.topLeft());
    painter.restore();
}

void drawLogo(const WatermarkConfig &config, QPainter &painter, QSize size)
{
    if (!config.imagePath)
        return;
    const double width = config.scale * size.width();
    const std::optional<QImage> logo = WatermarkCache::image(*config.imagePath, width);
    if (!logo)
        return;
    const double aspect = double(logo->width()) / std::max(logo->height(), 1);
    const QSizeF drawn(width, width / std::max(aspect, 0.01));
    const QPointF origin = watermarkOrigin(config.anchor, drawn, size, config.margin * size.width());
    painter.save();
    painter.setOpacity(std::min(config.opacity, 1.0));
    painter.drawImage(flipped(QRectF(origin, drawn), size.height()), *logo);
    painter.restore();
}

} // namespace

std::optional<TextWatermark> textWatermark(const QString &text, double scale, double canvasWidth)
{
    TextWatermark mark;
    mark.text = drawable(text).trimmed();
    if (mark.text.isEmpty())
        return std::nullopt;
    mark.font = watermarkFont();
    const QFontMetricsF metrics(mark.font);
    const QSizeF reference(metrics.horizontalAdvance(mark.text), metrics.height());
    const double largest = scale * canvasWidth;
    mark.pixelSize = fontShare * canvasWidth;
    const double width = reference.width() * mark.factor();
    if (width > largest && width > 0)
        mark.pixelSize *= largest / width;
    mark.size = reference * mark.factor();
    mark.ascent = metrics.ascent() * mark.factor();
    return mark;
}

bool logoUnreadable(const WatermarkConfig &config, double canvasWidth)
{
    if (config.kind != WatermarkConfig::Kind::image || !(config.opacity > 0) || !(config.scale > 0)
        || !config.imagePath)
        return false;
    return !WatermarkCache::image(*config.imagePath, config.scale * canvasWidth);
}

void drawWatermark(const WatermarkConfig &config, QPainter &painter, QSize size)
{
    if (config.kind == WatermarkConfig::Kind::none || !(config.opacity > 0) || !(config.scale > 0))
        return;
    if (config.kind == WatermarkConfig::Kind::image)
        drawLogo(config, painter, size);
    else
        drawText(config, painter, size);
}

} // namespace PublishEngine
