/*
 * Turns review clusters, scenes and similar-frame groups into header values, then measures, lays
 * out and paints them. The three builders choose texts, fonts, colours and the menu title;
 * `headerHeight` and `headerParts` derive sizes from that value, and `paintSectionHeader` draws
 * into the rectangles that result. Measuring and painting share the same fonts, paddings and
 * symbol sizes, so a change to one side must be made on the other. Nothing is kept between calls.
 */
#include "gallery/SectionHeaders.h"

#include "model/StoredDate.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double panelRadius = 6;
constexpr double menuSymbol = 16; // the borderless "ellipsis.circle" button
constexpr double symbolGap = 4;

// The spacing of a header's row and its paddings (left and right, top and bottom).
struct Frame {
    double spacing;
    double paddingX;
    double paddingY;
};

Frame frameOf(SectionHeader::Kind kind)
{
    switch (kind) {
    case SectionHeader::Kind::review:
        return { 8, 0, 5 };
    case SectionHeader::Kind::scene:
        return { 10, 10, 6 };
    case SectionHeader::Kind::similar:
        return { 10, 10, 5 };
    }
    // Only a value outside the enumerators gets here; it takes the review spacing.
    return { 8, 0, 5 };
}

QFont menuFont()
{
    return textFont(TextStyle::callout);
}

QSizeF menuSize(const SectionHeader &header)
{
    // A default `QSizeF` is empty, which `headerParts` takes as "no menu": the texts may then run
    // to the right padding.
    if (header.menuTitle.isEmpty())
        return {};
    if (header.kind == SectionHeader::Kind::review)
        return actionButtonSize(header.menuTitle, menuFont(), QStringLiteral("chevron.down"));
    return { menuSymbol, menuSymbol };
}

double textWidth(const HeaderText &text)
{
    const QFontMetricsF metrics(text.font);
    // The symbol takes a square as high as the font's line plus the gap, the same room
    // `paintSectionHeader` takes off the text's box. At a line height of 18 that is 18 + 4 = 22
    // before the text.
    const double symbol = text.symbol.isEmpty() ? 0 : metrics.height() + symbolGap;
    return symbol + metrics.horizontalAdvance(text.text);
}

QString count(qsizetype n)
{
    return QString::number(n);
}

} // namespace

QString reviewTierTitle(ReviewTier tier)
{
    switch (tier) {
    case ReviewTier::later:
        return QStringLiteral("可稍后看");
    case ReviewTier::compare:
        return QStringLiteral("对照判断");
    case ReviewTier::important:
        return QStringLiteral("优先核对");
    }
    return {};
}

QString captureClock(double date)
{
    // The offset moves the stored date onto the Unix epoch, in seconds. `floor` matters before
    // 1970, where a plain cast would round towards zero: half a millisecond before the epoch must
    // give -1 and "23:59", not 0 and "00:00".
    const auto msecs = qint64(std::floor((date + StoredDate::unixEpochOffset) * 1000));
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(QStringLiteral("HH:mm"));
}

QString SectionHeader::accessibleName() const
{
    QStringList parts;
    for (const HeaderText &text : texts)
        parts.append(text.text);
    return parts.join(QStringLiteral("，"));
}

SectionHeader reviewHeader(const ReviewCluster &cluster)
{
    // For example "对照判断 · {reason} · 3 张" for three photos of the compare tier.
    const QString title = reviewTierTitle(cluster.tier) + QStringLiteral(" · ") + cluster.reason
        + QStringLiteral(" · ") + count(cluster.photos.size()) + QStringLiteral(" 张");
    return SectionHeader { .kind = SectionHeader::Kind::review,
        .texts = { { title, textFont(TextStyle::callout, QFont::Bold), Colors::ink(), {} } },
        .menuTitle = cluster.photos.size() >= 2 ? QStringLiteral("整组决定") : QString() };
}

SectionHeader sceneHeader(const SceneSection &section, const QHash<QString, GalleryStatus> &statusByID)
{
    const CaptureScene &scene = section.scene;
    // Runs over the scene's own ids, not the section's, so kept photos that the section does not
    // show count too.
    const auto kept = std::count_if(scene.photoIDs.cbegin(), scene.photoIDs.cend(), [&](const QString &id) {
        return statusByID.value(id, GalleryStatus::exclude) == GalleryStatus::keep;
    });
    // Stands unless both ends are known; a scene with only a start or only an end also reads as
    // having no time.
    QString span = QStringLiteral("无拍摄时间");
    if (scene.started && scene.ended) {
        const QString start = captureClock(*scene.started);
        const QString end = captureClock(*scene.ended);
        // Compared as formatted text, so a scene within one minute shows a single time: 14:03:05
        // to 14:03:50 gives "14:03", while an end at 14:10 gives "14:03–14:10".
        span = start == end ? start : start + u'\u2013' + end;
    }
    const QFont caption = textFont(TextStyle::caption);
    // The span gets fixed-width digits only when it holds times. The kept count turns from muted
    // to mint at the first kept photo.
    return SectionHeader { .kind = SectionHeader::Kind::scene,
        .identifier = QStringLiteral("capture-scene-") + count(section.number),
        .texts = {
            { QStringLiteral("场景 ") + count(section.number), textFont(TextStyle::subheadline, QFont::Bold),
                Colors::ink(), {} },
            { span, scene.started && scene.ended ? monospacedDigitFont(caption.pixelSize()) : caption,
                Colors::muted(), {} },
            { count(section.photoIDs.size()) + QStringLiteral(" 张连拍 · 场景共 ") + count(scene.photoIDs.size())
                    + QStringLiteral(" 张"),
                textFont(TextStyle::subheadline, QFont::DemiBold), Colors::ink(), {} },
            { QStringLiteral("场景已留 ") + count(kept) + QStringLiteral(" 张"), caption,
                kept > 0 ? Colors::mint() : Colors::muted(), {} },
        },
        .menuTitle = QStringLiteral("场景操作") };
}

SectionHeader similarHeader(const BurstSection &section)
{
    const qsizetype shown = section.photoIDs.size();
    const qsizetype all = section.group.photos.size();
    // With 3 of 5 photos shown this reads "显示 3/5 张"; with all 5 shown, "5 张".
    const QString counted = shown == all
        ? count(shown) + QStringLiteral(" 张")
        : QStringLiteral("显示 ") + count(shown) + u'/' + count(all) + QStringLiteral(" 张");
    const qsizetype kept = section.keptIDs.size();
    return SectionHeader { .kind = SectionHeader::Kind::similar,
        .identifier = QStringLiteral("burst-group-") + count(section.number),
        .texts = {
            { QStringLiteral("第 ") + count(section.number) + QStringLiteral(" 组"),
                textFont(TextStyle::subheadline, QFont::Bold), Colors::ink(), QStringLiteral("square.on.square") },
            { counted, textFont(TextStyle::subheadline, QFont::DemiBold), Colors::ink(), {} },
            { QStringLiteral("已保留 ") + count(kept) + QStringLiteral(" 张"), textFont(TextStyle::caption),
                kept > 0 ? Colors::mint() : Colors::muted(), {} },
        },
        .menuTitle = QStringLiteral("本组操作") };
}

double headerHeight(const SectionHeader &header)
{
    // Starts from the menu's height, so a symbol taller than the texts still fits. For a scene
    // whose texts are all lower than the 16 high symbol, the result is 2 * 6 + 16 = 28. Without a
    // menu the height is -1, which any text exceeds.
    double line = menuSize(header).height();
    for (const HeaderText &text : header.texts)
        line = std::max(line, QFontMetricsF(text.font).height());
    return 2 * frameOf(header.kind).paddingY + line;
}

HeaderParts headerParts(const QRectF &frame, const SectionHeader &header)
{
    const Frame look = frameOf(header.kind);
    const QRectF inside = frame.adjusted(look.paddingX, look.paddingY, -look.paddingX, -look.paddingY);
    HeaderParts parts { .frame = frame };
    const QSizeF menu = menuSize(header);
    // The right limit for the texts: the inner edge, or one spacing before the menu when there is
    // one.
    double right = inside.right();
    if (!menu.isEmpty()) {
        parts.menu
            = QRectF(QPointF(inside.right() - menu.width(), inside.center().y() - menu.height() / 2), menu);
        right = parts.menu.left() - look.spacing;
    }
    // Every text but the first at its natural width; the first takes what is left.
    double rest = 0;
    // Each later text brings the spacing in front of it, so `rest` is all the room needed after
    // the first text's right edge.
    for (qsizetype i = 1; i < header.texts.size(); ++i)
        rest += look.spacing + textWidth(header.texts[i]);
    double x = inside.left();
    for (qsizetype i = 0; i < header.texts.size(); ++i) {
        const HeaderText &text = header.texts[i];
        const double natural = textWidth(text);
        // For a scene frame from 0 to 300, the inside runs from 10 to 290 and the menu starts at
        // 274, so `right` is 264. Three later texts of 60, 90 and 50 make `rest` 30 + 200 = 230,
        // leaving the first 264 - 10 - 230 = 24. The lower bound keeps its width from going
        // negative; the upper one stops it from stretching past its text.
        const double width = i == 0 ? std::clamp(right - x - rest, 0.0, natural) : natural;
        const double height = QFontMetricsF(text.font).height();
        parts.texts.append(QRectF(x, inside.center().y() - height / 2, width, height));
        x += width + look.spacing;
    }
    return parts;
}

void paintSectionHeader(
    QPainter &painter, const HeaderParts &parts, const SectionHeader &header, bool menuPressed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (header.kind != SectionHeader::Kind::review)
        paintRoundedCard(painter, parts.frame, panelRadius, Colors::panel());
    // Painted after the card, which would otherwise cover it, as the lowest unit inside the frame.
    if (header.kind == SectionHeader::Kind::similar)
        painter.fillRect(QRectF(parts.frame.left(), parts.frame.bottom() - 1, parts.frame.width(), 1),
            Colors::edgeColor());
    // Bounded by both lists, so parts laid out for a header with fewer texts are not read past
    // their end.
    for (qsizetype i = 0; i < header.texts.size() && i < parts.texts.size(); ++i) {
        const HeaderText &text = header.texts[i];
        QRectF box = parts.texts[i];
        const QFontMetricsF metrics(text.font);
        if (!text.symbol.isEmpty()) {
            const QRectF symbol(box.left(), box.top(), metrics.height(), metrics.height());
            Symbols::paint(painter, text.symbol, symbol.adjusted(1, 1, -1, -1), text.color);
            // The box covers symbol and text together, so the text's part begins after the symbol
            // and its gap. The symbol itself is drawn 1 smaller on each side of its square.
            box.setLeft(symbol.right() + symbolGap);
        }
        painter.setFont(text.font);
        painter.setPen(text.color);
        // Elides to the width left in the box; in a short row that is the first text, since
        // `headerParts` gives the others their natural width.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(text.text, Qt::ElideRight, box.width()));
    }
    if (!parts.menu.isEmpty()) {
        // Uses the same font and chevron as `menuSize`, so the button fits the rectangle measured
        // for it.
        if (header.kind == SectionHeader::Kind::review)
            paintActionButton(painter, parts.menu, false, header.menuTitle, menuFont(),
                QStringLiteral("chevron.down"), true, menuPressed ? 1 : 0);
        else
            Symbols::paint(painter, QStringLiteral("ellipsis.circle"), parts.menu,
                menuPressed ? Colors::ink() : Colors::muted());
    }
    painter.restore();
}
