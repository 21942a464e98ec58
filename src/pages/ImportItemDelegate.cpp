/*
 * Lays out and draws one row of the import list from the roles of ImportItemModel. The row is
 * filled from the right: the count is measured and placed first, then the type, and the name and
 * path share the width that remains. sizeHint and paint use the same fonts and constants, so a
 * change to one needs the matching change in the other.
 */
#include "pages/ImportItemDelegate.h"

#include "pages/ImportItemModel.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int lineGap = 3; // between the name and the path
constexpr int textGap = 12; // at least, between the name block and the type
constexpr int columnGap = 8; // between the type and the count

QFont countFont()
{
    // Digits of equal width keep the counts aligned from row to row.
    return monospacedDigitFont(textFont(TextStyle::body).pixelSize());
}

} // namespace

QString ImportItemDelegate::elidedPath(const QString &path, int width)
{
    // The clamp matters because paint gets its width by subtraction, which can go below zero in a
    // narrow row.
    return QFontMetrics(textFont(TextStyle::caption)).elidedText(path, Qt::ElideMiddle, qMax(0, width));
}

QSize ImportItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int text = QFontMetrics(textFont(TextStyle::headline)).height() + lineGap
        + QFontMetrics(textFont(TextStyle::caption)).height();
    // The gap between rows is part of the item's height; paint takes it off the bottom again, so
    // the card itself is rowGap shorter than the item.
    return { option.rect.width(), text + 2 * inset + rowGap };
}

void ImportItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(0, 0, 0, -rowGap);
    paintRoundedCard(*painter, row, radius, Colors::canvas());

    const QRect content = row.adjusted(inset, inset, -inset, -inset);
    const QString count = index.data(ImportItemModel::CountRole).toString();
    const QString type = index.data(ImportItemModel::TypeRole).toString();
    const QFont countFace = countFont();
    const QFont typeFace = textFont(TextStyle::body);
    const int countWidth = QFontMetrics(countFace).horizontalAdvance(count);
    const int typeWidth = QFontMetrics(typeFace).horizontalAdvance(type);

    QRect right = content;
    // QRect's right edge is inclusive, hence the + 1: with the content ending at 100 and a count
    // 30 wide, the rectangle runs from 71 to 100.
    right.setLeft(content.right() - countWidth + 1);
    painter->setFont(countFace);
    painter->setPen(Colors::ink());
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter, count);
    // Continuing that example, the type ends at 71 - 8 - 1 = 62, which leaves pixels 63 to 70,
    // exactly columnGap, free.
    right.moveRight(right.left() - columnGap - 1);
    right.setLeft(right.right() - typeWidth + 1);
    painter->setFont(typeFace);
    painter->setPen(Colors::muted());
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter, type);

    const int textWidth = right.left() - textGap - content.left();
    const QFont nameFace = textFont(TextStyle::headline);
    const QFont pathFace = textFont(TextStyle::caption);
    const int nameHeight = QFontMetrics(nameFace).height();
    QRect line(content.left(), content.top(), textWidth, nameHeight);
    painter->setFont(nameFace);
    painter->setPen(Colors::ink());
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFace).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    line = QRect(content.left(), line.bottom() + 1 + lineGap, textWidth, QFontMetrics(pathFace).height());
    painter->setFont(pathFace);
    painter->setPen(Colors::muted());
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
        elidedPath(index.data(ImportItemModel::PathRole).toString(), textWidth));
    painter->restore();
}
