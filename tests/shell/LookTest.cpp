/*
 * Pins down the program's look, partly as numbers and partly as painted pixels. Colours, fonts and
 * button values are compared with tables; contrast is computed from the colours after translucent
 * layers are flattened; checkboxes, card borders and buttons are drawn into images and their
 * pixels measured. The pixel tests use limits rather than exact values, since smoothing and fonts
 * shift single pixels. The tests of the window's style and palette rely on the application's look
 * having been set before they run.
 */
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "shell/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

void expectColor(const QColor &color, double red, double green, double blue, double alpha)
{
    // The tolerance is just above half a step of an 8-bit channel, 1/510 or about 0.00196, so a
    // colour rounded to 8 bits still passes while one that is a whole step off does not.
    EXPECT_NEAR(color.redF(), red, 0.002);
    EXPECT_NEAR(color.greenF(), green, 0.002);
    EXPECT_NEAR(color.blueF(), blue, 0.002);
    EXPECT_NEAR(color.alphaF(), alpha, 0.002);
}

TEST(ColorsTest, TheEightColours)
{
    struct Row {
        const char *name;
        QColor color;
        double red, green, blue, alpha;
    };
    const Row rows[] = {
        { "canvas", Colors::canvas(), 0.059, 0.065, 0.075, 1 },
        { "panel", Colors::panel(), 0.102, 0.111, 0.125, 1 },
        { "edgeColor", Colors::edgeColor(), 1, 1, 1, 0.095 },
        { "ink", Colors::ink(), 0.96, 0.95, 0.92, 1 },
        { "muted", Colors::muted(), 0.62, 0.64, 0.68, 1 },
        { "gold", Colors::gold(), 0.96, 0.76, 0.40, 1 },
        { "mint", Colors::mint(), 0.43, 0.85, 0.68, 1 },
        { "coral", Colors::coral(), 0.98, 0.49, 0.48, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        expectColor(row.color, row.red, row.green, row.blue, row.alpha);
    }
}

// WCAG 2.1: the relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(const QColor &color)
{
    const auto channel
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // Alpha plays no part here, so a translucent colour has to be laid over its ground with `over`
    // before it is measured.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The ratio
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour of some opacity laid over an opaque ground.
QColor over(const QColor &top, const QColor &ground)
{
    const double a = top.alphaF();
    // White at 0.045 over the panel's red of 0.102 gives 0.045 + 0.102 * 0.955, about 0.142. The
    // result is opaque, as `luminance` needs it.
    return QColor::fromRgbF(float(top.redF() * a + ground.redF() * (1 - a)),
        float(top.greenF() * a + ground.greenF() * (1 - a)),
        float(top.blueF() * a + ground.blueF() * (1 - a)));
}

// Every ground a control sits on, and the outlines and texts drawn on them: a checkbox's box, a radio
// button's ring, a text field's frame and the focus ring stand at least 3:1 against their grounds (WCAG
// 2.1 non-text contrast), text at least 4.5:1. `edgeColor` hairlines are decoration and not listed.
TEST(ColorsTest, OutlinesAndTextsStandOutFromEveryGround)
{
    const QColor white(Qt::white);
    // Translucent fills are listed as they look on the panel, not as they are defined. A control
    // placed on a new kind of ground needs a row here to be covered.
    const struct {
        const char *name;
        QColor ground;
    } grounds[] = {
        { "canvas", Colors::canvas() },
        { "panel", Colors::panel() },
        { "a rules card on the panel", over(withAlpha(white, 0.045), Colors::panel()) },
        { "the rules summary on the panel", over(withAlpha(white, 0.04), Colors::panel()) },
        { "a plain button on the panel", over(withAlpha(white, 0.085), Colors::panel()) },
        { "a guide's summary on the panel", over(withAlpha(white, 0.04), Colors::panel()) },
        { "a facet row in force on the panel", over(withAlpha(Colors::gold(), 0.10), Colors::panel()) },
    };
    const struct {
        const char *name;
        QColor color;
        // The lowest contrast ratio allowed: 3 for outlines, 4.5 for whatever also serves as text.
        double least;
    } marks[] = {
        { "controlEdge", Colors::controlEdge(), 3 },
        { "focusRing", Colors::focusRing(), 3 },
        { "gold (a checked box; the text of a facet in force)", Colors::gold(), 4.5 },
        { "ink", Colors::ink(), 4.5 },
        { "muted", Colors::muted(), 4.5 },
        { "warning", Colors::warning(), 4.5 },
        { "coral", Colors::coral(), 4.5 },
    };
    // Each mark is tried on each ground, including pairs that may not meet on screen, so a colour
    // that passes can be used on any ground listed.
    for (const auto &ground : grounds) {
        for (const auto &mark : marks) {
            SCOPED_TRACE(std::string(mark.name) + " on " + ground.name);
            EXPECT_GE(contrast(mark.color, ground.ground), mark.least);
        }
    }
    // An unchecked box is filled with the canvas inside its outline.
    EXPECT_GE(contrast(Colors::controlEdge(), Colors::canvas()), 3);
}

// The window's style draws a checkbox's box and a radio button's ring in `controlEdge`.
TEST(WindowLookTest, CheckboxesAndRadioButtonsShowTheirOutline)
{
    for (const bool radio : { false, true }) {
        SCOPED_TRACE(radio ? "radio" : "checkbox");
        QWidget ground;
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        // The ground takes the same colour the pixels are measured against below, so bare ground
        // has a contrast of 1 and is not counted.
        palette.setColor(QPalette::Window, Colors::panel());
        ground.setPalette(palette);
        // The casts give both branches one type, which the conditional needs. The button belongs
        // to `ground` and goes with it.
        QAbstractButton *button = radio ? static_cast<QAbstractButton *>(new QRadioButton(&ground))
                                        : static_cast<QAbstractButton *>(new QCheckBox(&ground));
        button->move(10, 10);
        button->resize(button->sizeHint());
        ground.resize(60, 40);
        ground.show();
        const QImage image = ground.grab().toImage();
        int outline = 0;
        // Counts the pixels that reach 3:1 against the panel. The button has no text, so what is
        // counted comes from its box or ring.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                outline += contrast(image.pixelColor(x, y), Colors::panel()) >= 3 ? 1 : 0;
        EXPECT_GT(outline, 10); // Fusion's own outline on the panel reaches 3:1 nowhere
    }
}

// A solid border is filled in pieces rather than stroked; together they must cover the ring inside the edge,
// no more: the same coverage at every pixel, give or take the smoothing where pieces meet.
TEST(RoundedCardTest, ASolidBorderCoversTheRingInsideTheEdge)
{
    struct Row {
        const char *name;
        QRectF rect;
        double radius;
        double line;
    };
    // Whole-pixel edges are sharp, while fractional ones spread over neighbouring pixels, where
    // gaps or overlaps between the pieces would show.
    const Row rows[] = {
        { "card, whole pixels", QRectF(4, 4, 120, 300), 9, 1 },
        { "card, fractions", QRectF(4.37, 4.6, 120.2, 301.3), 9, 1 },
        { "selected, fractions", QRectF(4.37, 4.6, 120.2, 301.3), 9, 2 },
        { "chip", QRectF(4.5, 4.25, 80, 20), 6, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto draw = [&](const std::function<void(QPainter &)> &paint) {
            // Large enough for the rows: the furthest edges lie at 4.37 + 120.2 = 124.57 across
            // and 4.6 + 301.3 = 305.9 down.
            QImage image(132, 312, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter);
            return image;
        };
        // Translucent on purpose, so that an overlap shows. Painted twice, 0.8 becomes 1 - 0.2 *
        // 0.2 = 0.96, an alpha of about 245 instead of 204, which is beyond the limit of 24 below.
        // With an opaque colour overlaps would be invisible.
        const QColor color = withAlpha(Colors::coral(), 0.8);
        const QImage filled = draw([&](QPainter &painter) {
            paintRoundedCard(painter, row.rect, row.radius, Qt::NoBrush, QPen(color, row.line));
        });
        // The ring between the edge and the edge `line` inside it, as one shape.
        const QImage ring = draw([&](QPainter &painter) {
            // A radius can't exceed half of either side. The chip keeps its 6, as half its height
            // is 10.
            const double radius = std::min({ row.radius, row.rect.width() / 2, row.rect.height() / 2 });
            const QRectF inner = row.rect.adjusted(row.line, row.line, -row.line, -row.line);
            QPainterPath shape;
            shape.addRoundedRect(row.rect, radius, radius);
            // A painter path fills by the odd-even rule unless told otherwise, so the inner
            // rectangle becomes a hole. Its radius is smaller by the line's width, which keeps the
            // ring equally thick round the corners: 9 outside and 8 inside for a line of 1.
            shape.addRoundedRect(inner, radius - row.line, radius - row.line);
            painter.fillPath(shape, color);
        });
        int worst = 0;
        double filledSum = 0, ringSum = 0;
        for (int y = 0; y < filled.height(); ++y) {
            for (int x = 0; x < filled.width(); ++x) {
                const int a = qAlpha(filled.pixel(x, y));
                const int b = qAlpha(ring.pixel(x, y));
                worst = std::max(worst, std::abs(a - b));
                filledSum += a;
                ringSum += b;
            }
        }
        EXPECT_LE(worst, 24) << worst;
        // The single-pixel limit lets small differences through; the sums catch them when they add
        // up, as with a border slightly too thin all along.
        EXPECT_NEAR(filledSum / ringSum, 1, 0.01) << filledSum / ringSum;
    }
}

TEST(WindowLookTest, FusionAndTheDarkPaletteWhateverTheDesktopTheme)
{
    const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
    // The cast gives null if the application's style is not a proxy, and the next line
    // dereferences it.
    ASSERT_TRUE(style);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), Colors::canvas());
    EXPECT_EQ(palette.color(QPalette::WindowText), Colors::ink());
    EXPECT_EQ(palette.color(QPalette::Base), Colors::panel());
    // Disabled text has its own palette group; setting the normal colour alone would not satisfy
    // this.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), Colors::muted());
}

TEST(TextStyleTest, SizesAreLogicalPixelsAndWeights)
{
    struct Row {
        TextStyle style;
        int pixels;
        QFont::Weight weight;
    };
    const Row rows[] = {
        { TextStyle::title2, 17, QFont::Normal },
        { TextStyle::headline, 13, QFont::Bold },
        { TextStyle::body, 13, QFont::Normal },
        { TextStyle::callout, 12, QFont::Normal },
        { TextStyle::subheadline, 11, QFont::Normal },
        { TextStyle::caption, 10, QFont::Normal },
        { TextStyle::caption2, 10, QFont::Medium },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.style));
        const QFont font = textFont(row.style);
        // A font sized in points reports a pixel size of -1, so this also checks that the size was
        // set in pixels.
        EXPECT_EQ(font.pixelSize(), row.pixels);
        EXPECT_EQ(font.weight(), row.weight);
    }
}

TEST(ActionStyleTest, ProminentAndPlainLooks)
{
    const ActionStyle::Look prominent = ActionStyle::look(true);
    expectColor(prominent.fillTop, 0.99, 0.82, 0.48, 1);
    expectColor(prominent.fillBottom, 0.92, 0.70, 0.32, 1);
    expectColor(prominent.border, 1, 1, 1, 0.25);
    EXPECT_EQ(prominent.foreground, Colors::canvas());
    // Has to hold before the shadow's values are read; a plain button has none.
    ASSERT_TRUE(prominent.shadow);
    expectColor(prominent.shadow->color, 0.96, 0.76, 0.40, 0.22);
    EXPECT_EQ(prominent.shadow->blurRadius, 8);
    EXPECT_EQ(prominent.shadow->offset, QPointF(0, 3));

    const ActionStyle::Look plain = ActionStyle::look(false);
    expectColor(plain.fillTop, 1, 1, 1, 0.085);
    expectColor(plain.fillBottom, 1, 1, 1, 0.05);
    EXPECT_EQ(plain.border, Colors::edgeColor());
    EXPECT_EQ(plain.foreground, Colors::ink());
    EXPECT_FALSE(plain.shadow);

    EXPECT_EQ(ActionStyle::cornerRadius, 9);
    // Left, top, right, bottom. These add up to the 28 across and 17 down that the button's size
    // is checked with below.
    EXPECT_EQ(ActionStyle::padding(), QMarginsF(14, 8.5, 14, 8.5));
    EXPECT_EQ(ActionStyle::font().pixelSize(), 13);
    EXPECT_EQ(ActionStyle::font().weight(), QFont::DemiBold);
    EXPECT_EQ(ActionStyle::pressAnimationMs, 120);
}

TEST(ActionStyleTest, ScaleFollowsThePressAloneAndDisabledStaysDim)
{
    struct Row {
        bool enabled;
        double pressed;
        double scale;
        double opacity;
    };
    // Pressing takes 0.02 off the scale and 0.18 off the opacity in proportion: half pressed gives
    // 1 - 0.01 = 0.99 and 1 - 0.09 = 0.91. A disabled button has 0.35 however far it is pressed,
    // though its scale still follows the press.
    const Row rows[] = {
        { true, 0, 1, 1 },
        { true, 1, 0.98, 0.82 },
        { false, 0, 1, 0.35 },
        { false, 1, 0.98, 0.35 },
        { true, 0.5, 0.99, 0.91 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.enabled << " " << row.pressed);
        EXPECT_NEAR(ActionStyle::scale(row.pressed), row.scale, 1e-9);
        EXPECT_NEAR(ActionStyle::opacity(row.enabled, row.pressed), row.opacity, 1e-9);
    }
}

TEST(ActionButtonTest, SizeIsTheLabelPlusThePaddings)
{
    for (const QString &label : { QStringLiteral("导入"), QStringLiteral("开始扫描全部项目") }) {
        ActionButton button(label, true);
        const QFontMetricsF metrics(ActionStyle::font());
        // Rounded up, as rounding down could leave the label a fraction of a pixel short.
        // Measuring with `ActionStyle::font()` keeps the check valid whichever font is installed.
        EXPECT_EQ(button.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(label) + 28)));
        EXPECT_EQ(button.sizeHint().height(), int(std::ceil(metrics.height() + 17)));
        // Equal hints keep a layout from squeezing the button below its label.
        EXPECT_EQ(button.minimumSizeHint(), button.sizeHint());
    }
}

TEST(ActionButtonTest, PressAnimatesInAndOut)
{
    ActionButton button(QStringLiteral("保存"));
    button.show();
    QTest::mousePress(&button, Qt::LeftButton);
    // Serves the event loop until the value arrives or the wait times out, which the animation
    // needs in order to run. The release comes only after the press has reached its end, so both
    // directions run their full course.
    QTRY_COMPARE(button.pressProgress(), 1.0);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QTRY_COMPARE(button.pressProgress(), 0.0);
}

// A prominent button shows dark text on gold; a plain one light text on an almost transparent fill.
TEST(ActionButtonTest, PaintsItsLook)
{
    struct Seen {
        QColor fill;
        // The extremes start at the opposite ends, so the first pixel looked at replaces both.
        int darkest = 255;
        int lightest = 0;
    };
    auto paint = [](bool prominent) {
        QWidget window;
        window.setAutoFillBackground(true);
        auto *button = new ActionButton(QStringLiteral("导出已保留"), prominent, &window);
        button->resize(button->sizeHint());
        button->move(20, 20);
        window.resize(button->width() + 40, button->height() + 40);
        window.show();
        // The window is grabbed, not the button, so the translucent fill of a plain button is seen
        // over the window's background.
        const QImage image = window.grab(button->geometry()).toImage();
        // Four pixels in lies within the left padding of 14, clear of the label, and half the
        // height keeps away from the rounded corners.
        Seen seen { image.pixelColor(4, image.height() / 2) };
        // Starts 16 pixels in, past the padding, and leaves out the rows next to the border, so
        // that the extremes come from label and fill.
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 16; x < image.width() - 16; ++x) {
                seen.darkest = std::min(seen.darkest, image.pixelColor(x, y).lightness());
                seen.lightest = std::max(seen.lightest, image.pixelColor(x, y).lightness());
            }
        return seen;
    };
    const Seen prominent = paint(true);
    // The fill runs from 0.99 to 0.92 in red and from 0.82 to 0.70 in green, so halfway down about
    // 243 and 194 are expected, well above both limits.
    EXPECT_GT(prominent.fill.red(), 200);
    EXPECT_GT(prominent.fill.green(), 150);
    EXPECT_LT(prominent.darkest, 60); // canvas-coloured text
    const Seen plain = paint(false);
    EXPECT_LT(plain.fill.lightness(), 60);
    EXPECT_GT(plain.lightest, 200); // ink-coloured text
}

} // namespace
