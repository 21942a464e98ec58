/*
 * Builds a card's content in three steps that share two values. cardBodyLook reads the workspace
 * into a CardBodyLook, cardControls combines that look with the laid-out CardParts into a list of
 * clickable rectangles, and paintCardBody draws from the parts, the look and that list. The list
 * must come from the same parts and look that are painted, since buttons are drawn at their hit
 * rectangles. Measuring and painting also share the font helpers here, so a font change moves both
 * together. An empty rectangle in the parts generally means that its row is absent.
 */
#include "gallery/CardBody.h"

#include "gallery/ColorMenu.h"
#include "gallery/RatingStars.h"
#include "model/PhotoStatus.h"
#include "shell/ActionButton.h"
#include "shell/ActionStyle.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double openLargeRadius = 6;
constexpr double openLargeAlpha = 0.72;
constexpr double openLargeSymbol = 11;
constexpr double reasonSymbolGap = 5;

// One text for the button's hit size, its painting and its height; separate copies could drift
// apart and leave the label outside its button.
const QString deferredText = QStringLiteral("已标记稍后看 · 恢复");

QFont captionFont()
{
    return textFont(TextStyle::caption);
}

QFont caption2Font()
{
    return textFont(TextStyle::caption2);
}

QFont calloutFont()
{
    return textFont(TextStyle::callout);
}

QString lastComponent(const QString &path)
{
    return QFileInfo(path).fileName();
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Without a pick the footer is the one of a kept photo, whose control takes the keep back. Hit
// testing and painting both read the text here, so the width always fits the words.
QString footerText(const CardBodyLook &look)
{
    return look.pick ? look.pick->text : QStringLiteral("不留");
}

QString footerSymbol(const CardBodyLook &look)
{
    return look.pick ? look.pick->symbol : QString();
}

// Gives 1 for the control being pressed and 0 for any other. The star number is part of the match,
// so pressing star 3 leaves the other four or more entries of the same control at rest; controls
// other than stars use 0.
double held(const std::optional<CardHit> &hit, CardControl control, int star = 0)
{
    return hit && hit->control == control && hit->star == star ? 1 : 0;
}

std::optional<QRectF> rectOf(const QList<CardHit> &hits, CardControl control)
{
    for (const CardHit &hit : hits) {
        if (hit.control == control)
            return hit.rect;
    }
    return std::nullopt;
}

void drawLine(
    QPainter &painter, const QRectF &box, const QFont &font, const QColor &color, const QString &text)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

// Up to two lines, wrapped anywhere (Chinese has no spaces), the second elided.
void drawTwoLines(
    QPainter &painter, const QRectF &box, const QFont &font, const QColor &color, const QString &text)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    QString first = text;
    int cut = int(text.size());
    // Drops characters from the end until the first line fits; what was dropped goes to the
    // second. With characters 12 wide and a box of 60, a text of 12 breaks after 5 and the
    // remaining 7 are elided. A box narrower than one character leaves the first line empty.
    while (cut > 0 && metrics.horizontalAdvance(text.left(cut)) > box.width())
        --cut;
    first = text.left(cut);
    const QString rest = text.mid(cut);
    painter.drawText(QRectF(box.left(), box.top(), box.width(), metrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, first);
    if (!rest.isEmpty())
        painter.drawText(QRectF(box.left(), box.top() + metrics.height(), box.width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(rest, Qt::ElideRight, box.width()));
}

void paintSymbolButton(
    QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color, double pressed)
{
    painter.save();
    // Multiplied with the opacity already set, so an outer fade on the painter is kept.
    painter.setOpacity(painter.opacity() * ActionStyle::opacity(true, pressed));
    QRectF box(0, 0, CardGeometry::actionSymbol * ActionStyle::scale(pressed),
        CardGeometry::actionSymbol * ActionStyle::scale(pressed));
    // Centred again after scaling, so a pressed symbol changes size around its middle and not from
    // its corner.
    box.moveCenter(rect.center());
    Symbols::paint(painter, symbol, box, color);
    painter.restore();
}

} // namespace

bool showsOrigin(const MainView &view)
{
    return view.desk().job().has_value();
}

bool showsDeferred(const MainView &view, const QString &id)
{
    // Being listed as deferred is not enough: once the photo leaves review, the mark no longer
    // shows, even if its id is still in the list.
    const Desk &desk = view.desk();
    return desk.job() && desk.statusByID.value(id) == GalleryStatus::review && desk.job()->deferredReviews
        && desk.job()->deferredReviews->contains(id);
}

QSet<QString> cardTargets(const MainView &view, const QString &id)
{
    // With a, b and c marked, a click on a targets all three, while a click on an unmarked d
    // targets d alone and leaves the selection out of it.
    if (view.marked().contains(id) && view.marked().size() > 1)
        return view.marked();
    return { id };
}

CardBodyLook cardBodyLook(const MainView &view, const Photo &photo, bool inBurst)
{
    const Desk &desk = view.desk();
    const std::optional<WeddingJob> &job = desk.job();
    CardBodyLook look;
    look.id = photo.path;
    look.name = desk.displayName(photo);
    // A photo without a recorded status counts as excluded, so its card offers keeping but not
    // excluding.
    look.status = desk.statusByID.value(photo.path, GalleryStatus::exclude);
    look.unreadable = photo.error.has_value();
    // Without a job there is nothing to edit, and an unreadable photo cannot be judged;
    // cardControls returns no hits for either.
    look.interactive = job && !look.unreadable;
    if (job) {
        if (const auto decision = job->decisions.find(photo.path); decision != job->decisions.end())
            look.decision = decision->second;
    }

    if (look.unreadable)
        look.topics = QStringLiteral("读取异常");
    else {
        QStringList labels;
        for (const Topic topic : desk.tagsByID.value(photo.path))
            labels.append(rawValue(topic));
        look.tagged = !labels.isEmpty();
        look.topics = look.tagged ? labels.join(QStringLiteral(" · ")) : QStringLiteral("未分类");
    }

    if (job) {
        // Replaced photos take precedence over the plain origin text, because only they give the
        // row something to open.
        look.replaced = replacedPhotos(*job, photo.path, desk.proposals());
        if (!look.replaced.isEmpty()) {
            look.origin = CardBodyLook::Origin::replaced;
            look.originText = QStringLiteral("替代入选 · 查看 %1 张原参考").arg(look.replaced.size());
        } else {
            look.origin = CardBodyLook::Origin::text;
            look.originText = origin(*job, photo.path, desk.proposals());
        }
        look.deferred = showsDeferred(view, photo.path);
    }

    const auto proposal = desk.proposals().find(photo.path);
    const QString reason = proposal != desk.proposals().end() ? proposal->second.reason : QString();
    const std::optional<QString> reference
        = proposal != desk.proposals().end() ? proposal->second.comparisonReference : std::nullopt;
    // cend() stands for both a proposal without a reference and a reference whose photo the
    // workspace does not hold.
    const auto referencePhoto = reference ? desk.photos().constFind(*reference) : desk.photos().cend();
    // The desk's filter decides here, not the photo's own status, so a readable card under the
    // review filter gets the review link even when its proposal has a reference. A comparison
    // comes next and needs both photos readable; everything else, unreadable photos included,
    // shows the reason as plain text.
    if (!look.unreadable && desk.filter() == GalleryStatus::review) {
        look.reason = CardBodyLook::Reason::review;
        look.reasonText = reason.isEmpty() ? QStringLiteral("查看复核依据") : reason;
        look.reasonHelp = QStringLiteral("查看此张疑点及邻帧");
        look.reasonAccessible = QStringLiteral("复核 ") + look.name;
    } else if (reference && referencePhoto != desk.photos().cend() && !referencePhoto->error
        && !look.unreadable) {
        look.reason = CardBodyLook::Reason::comparison;
        look.reference = *reference;
        const auto status = desk.statusByID.constFind(*reference);
        const QString label = status != desk.statusByID.cend() ? rawValue(*status) : QStringLiteral("待确认");
        look.reasonText = QStringLiteral("同机位相似画面 · 对照 ") + desk.displayName(*referencePhoto)
            + QStringLiteral("（") + label + QStringLiteral("）");
        look.reasonHelp = QStringLiteral("并排查看 ") + lastComponent(*reference) + QStringLiteral(" 和 ")
            + lastComponent(photo.path);
        look.reasonAccessible = QStringLiteral("对照择优结果 ") + lastComponent(photo.path);
    } else {
        look.reason = CardBodyLook::Reason::text;
        look.reasonText = reason;
        look.reasonHelp = reason;
    }

    look.rating = job ? rating(*job, photo.path) : 0;
    // A choice is offered unless it is already in force, so a photo under review offers both.
    look.keep = look.status != GalleryStatus::keep;
    look.exclude = look.status != GalleryStatus::exclude;
    const bool issues = proposal != desk.proposals().end() && proposal->second.technicalIssues
        && !proposal->second.technicalIssues->isEmpty();
    // The close-up is offered only where there is something to look at: a face, an animal or a
    // technical issue.
    look.inspector = !photo.faces.isEmpty() || (photo.animals && !photo.animals->isEmpty()) || issues;
    if (job && job->finderColors) {
        if (const auto color = job->finderColors->find(photo.path); color != job->finderColors->end())
            look.color = color->second;
    }

    // In a burst, pick and unkeep exclude each other. Both stay unset outside bursts and for
    // unreadable photos, and the footer code relies on pick being set for its replace and keep
    // cases.
    if (inBurst && !look.unreadable) {
        if (look.status != GalleryStatus::keep)
            look.pick = burstPick(desk, photo, desk.replacementOptions(photo.path), false);
        else
            look.unkeep = true;
    }
    return look;
}

QList<CardHit> cardControls(const CardParts &parts, const CardBodyLook &look)
{
    QList<CardHit> hits;
    if (!look.interactive)
        return hits;
    hits.append({ CardControl::openLarge, parts.openLarge, 0, QStringLiteral("打开大图"),
        QStringLiteral("打开大图 ") + look.name });
    // A footer row replaces the whole set of ordinary controls, hence the early return: such a
    // card has no stars, topics or colour hits.
    if (!parts.footerControl.isEmpty()) {
        // The keep-or-replace control (or "不留") leading, the "more" menu trailing.
        const QRectF row = parts.footerControl;
        const double side = CardGeometry::actionSymbol;
        const QRectF more(row.right() - side, row.center().y() - side / 2, side, side);
        const QSizeF size = actionButtonSize(footerText(look), ActionStyle::font(), footerSymbol(look));
        // The button takes its natural width unless the "more" symbol and the gap leave less. If
        // those two needed 28 of a row of 200, a button of 90 would stay 90 and one of 190 would
        // shrink to 172; in a row under 28 the width is 0, never negative.
        const QRectF rect(row.topLeft(),
            QSizeF(std::clamp(row.width() - side - CardGeometry::actionSpacing, 0.0, size.width()),
                row.height()));
        if (look.pick)
            hits.append({ CardControl::footer, rect, 0, look.pick->toolTip, look.pick->accessibleName });
        else
            hits.append({ CardControl::footer, rect, 0, QStringLiteral("取消这张照片的保留"),
                QStringLiteral("不留 ") + look.name });
        hits.append({ CardControl::more, more, 0, {}, QStringLiteral("更多照片操作") });
        return hits;
    }
    // The hit is only as wide as the words, so the blank rest of the row does not react to clicks.
    if (look.origin == CardBodyLook::Origin::replaced && !parts.origin.isEmpty())
        hits.append({ CardControl::origin,
            QRectF(parts.origin.topLeft(),
                QSizeF(std::min(textWidth(caption2Font(), look.originText), parts.origin.width()),
                    parts.origin.height())),
            0, {}, look.originText });
    if (look.deferred && !parts.deferred.isEmpty())
        hits.append({ CardControl::deferred,
            QRectF(parts.deferred.topLeft(), actionButtonSize(deferredText, captionFont())), 0, {},
            deferredText });
    if (look.reason != CardBodyLook::Reason::text)
        hits.append({ CardControl::reason, parts.reason, 0, look.reasonHelp, look.reasonAccessible });
    for (int star = 1; star <= RatingStars::count; ++star)
        hits.append({ CardControl::star, RatingStars::starRect(parts.stars.topLeft(), star), star,
            RatingStars::toolTip(look.rating, star), RatingStars::starName(star) });

    const QRectF row = parts.actions;
    double left = row.left();
    // Places text buttons from the left edge onwards, moving the cursor past each one. If keep is
    // not offered, exclude takes its place at the edge.
    const auto leading = [&](CardControl control, const QString &text) {
        const double width = textWidth(calloutFont(), text);
        hits.append({ control, QRectF(left, row.top(), width, row.height()), 0, {}, text });
        left += width + CardGeometry::actionSpacing;
    };
    if (look.keep)
        leading(CardControl::keep, QStringLiteral("保留"));
    if (look.exclude)
        leading(CardControl::exclude, QStringLiteral("不要"));
    double right = row.right();
    // Places symbols from the right edge inwards, so the calls below run from right to left on
    // screen. The optional inspector comes last: its absence then moves none of the others.
    const auto trailing = [&](CardControl control, const QString &toolTip, const QString &name) {
        const double side = CardGeometry::actionSymbol;
        hits.append(
            { control, QRectF(right - side, row.center().y() - side / 2, side, side), 0, toolTip, name });
        right -= side + CardGeometry::actionSpacing;
    };
    trailing(CardControl::more, {}, QStringLiteral("更多照片操作"));
    trailing(CardControl::topics, QStringLiteral("编辑照片主题"), QStringLiteral("编辑照片主题"));
    trailing(CardControl::color, ColorMenuLook::toolTip(false),
        ColorMenuLook::accessibleName(std::nullopt, look.color));
    if (look.inspector)
        trailing(
            CardControl::inspector, QStringLiteral("100% 眼部 / 焦点验片窗"), QStringLiteral("100% 验片"));
    return hits;
}

void paintCardBody(QPainter &painter, const CardParts &parts, const CardBodyLook &look,
    const QList<CardHit> &hits, const std::optional<CardHit> &holding)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Drawn from the hits, so a card that takes no clicks shows no enlarge button. It comes before
    // the early returns below because burst cards have it as well.
    if (const auto open = rectOf(hits, CardControl::openLarge)) {
        const double pressed = held(holding, CardControl::openLarge);
        painter.save();
        painter.setOpacity(ActionStyle::opacity(true, pressed));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, openLargeAlpha));
        painter.drawRoundedRect(*open, openLargeRadius, openLargeRadius);
        QRectF symbol(0, 0, openLargeSymbol, openLargeSymbol);
        symbol.moveCenter(open->center());
        Symbols::paint(painter, QStringLiteral("arrow.up.left.and.arrow.down.right"), symbol, Qt::white);
        painter.restore();
    }

    if (!parts.footerControl.isEmpty()) {
        if (const auto rect = rectOf(hits, CardControl::footer))
            paintActionButton(painter, *rect, false, footerText(look), ActionStyle::font(),
                footerSymbol(look), true, held(holding, CardControl::footer),
                look.unkeep ? std::optional<QColor>(Colors::coral()) : std::nullopt);
        if (const auto more = rectOf(hits, CardControl::more))
            paintSymbolButton(painter, *more, QStringLiteral("ellipsis.circle"), Colors::ink(),
                held(holding, CardControl::more));
        // Each early return has to undo the save at the top, or the next card would inherit this
        // one's painter state.
        painter.restore();
        return;
    }
    if (parts.topics.isEmpty()) {
        painter.restore();
        return;
    }

    drawLine(
        painter, parts.topics, captionFont(), look.tagged ? Colors::gold() : Colors::muted(), look.topics);
    // Drawn from the parts and not from the hits, so the text stays readable on a card without
    // controls. Only the replaced case has the colour and press effect of a button.
    if (!parts.origin.isEmpty()) {
        const bool button = look.origin == CardBodyLook::Origin::replaced;
        painter.save();
        if (button)
            painter.setOpacity(ActionStyle::opacity(true, held(holding, CardControl::origin)));
        drawLine(painter, parts.origin, caption2Font(), button ? Colors::mint() : Colors::muted(),
            look.originText);
        painter.restore();
    }
    if (const auto rect = rectOf(hits, CardControl::deferred))
        paintActionButton(painter, *rect, false, deferredText, captionFont(), {}, true,
            held(holding, CardControl::deferred));

    // The look decides between plain text and link, whether or not the card is interactive.
    if (look.reason == CardBodyLook::Reason::text)
        drawTwoLines(painter, parts.reason, captionFont(), Colors::muted(), look.reasonText);
    else {
        painter.save();
        painter.setOpacity(ActionStyle::opacity(true, held(holding, CardControl::reason)));
        const double side = QFontMetricsF(captionFont()).height();
        Symbols::paint(painter, QStringLiteral("rectangle.split.2x1"),
            QRectF(parts.reason.left(), parts.reason.top(), side, side), Colors::gold());
        // The text box starts after the symbol and its gap, and both lines share that indent.
        drawTwoLines(painter, parts.reason.adjusted(side + reasonSymbolGap, 0, 0, 0), captionFont(),
            Colors::gold(), look.reasonText);
        painter.restore();
    }

    if (!parts.stars.isEmpty()) {
        // 0 means that no star is pressed, as star numbers start at 1.
        int pressedStar = 0;
        if (holding && holding->control == CardControl::star)
            pressedStar = holding->star;
        RatingStars::paint(painter, parts.stars.topLeft(), look.rating, pressedStar, pressedStar ? 1 : 0);
    }
    // Draws the action row from the hits, which already hold the positions and leave out what is
    // not offered. Controls painted above, such as the stars and the reason, fall to the default
    // case, so they are not drawn twice.
    for (const CardHit &hit : hits) {
        const double pressed = held(holding, hit.control, hit.star);
        switch (hit.control) {
        case CardControl::keep:
        case CardControl::exclude:
            painter.save();
            painter.setOpacity(ActionStyle::opacity(true, pressed));
            // For these two controls the accessible name is also the visible word, and its hit was
            // measured with the same font. A longer name given to only one side would be elided.
            drawLine(painter, hit.rect, calloutFont(),
                hit.control == CardControl::keep ? Colors::mint() : Colors::coral(), hit.accessibleName);
            painter.restore();
            break;
        case CardControl::inspector:
            paintSymbolButton(painter, hit.rect, QStringLiteral("viewfinder.circle"), Colors::ink(), pressed);
            break;
        case CardControl::color: {
            painter.save();
            QRectF dot(0, 0, ColorMenuLook::dotSize, ColorMenuLook::dotSize);
            dot.moveCenter(hit.rect.center());
            ColorMenuLook::paint(painter, dot, std::nullopt, look.color, pressed);
            painter.restore();
            break;
        }
        case CardControl::topics:
            paintSymbolButton(painter, hit.rect, QStringLiteral("tag"), Colors::ink(), pressed);
            break;
        case CardControl::more:
            paintSymbolButton(painter, hit.rect, QStringLiteral("ellipsis.circle"), Colors::ink(), pressed);
            break;
        default:
            break;
        }
    }
    painter.restore();
}

double caption2Line()
{
    return QFontMetricsF(caption2Font()).height();
}

double deferredButtonHeight()
{
    // Measured with the same text and font as the button's hit, so a row of this height fits it.
    return actionButtonSize(deferredText, captionFont()).height();
}

double actionLineHeight()
{
    // The row holds words and symbols side by side, so the taller of the two sets its height.
    return std::max(QFontMetricsF(calloutFont()).height(), CardGeometry::actionSymbol);
}

double footerButtonHeight()
{
    // Measured with one fixed label, so the height does not depend on which pick a card shows.
    return actionButtonSize(QStringLiteral("保留此张"), ActionStyle::font()).height();
}
