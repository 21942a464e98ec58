#pragma once

#include <QRectF>
#include <QSizeF>

// Where each part of a photo card lies, for painting, hit tests, tooltips and accessibility alike. A card
// is its picture half (the preview, `previewRatio` × the width setting high, across the card's whole
// width) over its body: in a plain grid the title row (file name, then the status label at its natural
// width) and the rows below it (topics, origin, the reason, stars and actions), in burst and similar-frame
// sections the compact footer (the file name; "读取异常" under it for
// an unreadable photo, else the keep-or-replace control's row).
//
// Coordinates are the grid's ("照片网格"), logical pixels; the text heights come measured in
// `CardMetrics`, so everything here is arithmetic.
//
// Thread contract: pure functions over values; any thread.
namespace CardGeometry {

constexpr double previewRatio = 0.68; // preview height over the width setting
constexpr double cornerRadius = 9;
constexpr double bodyPadding = 10;
constexpr double footerSpacing = 6; // between the lines of a burst footer
constexpr double titleSpacing = 8; // between the file name and the status label
constexpr double markInset = 7; // the badge's and the check mark's distance from the preview's edges
constexpr double checkTrailing = 42; // the check mark's distance from the trailing edge
constexpr double checkSymbol = 16;
constexpr double checkPadding = 7;
constexpr double bodySpacing = 7; // between the rows of a full body
constexpr double openLargeSide = 27; // the open-large button, 7 in from the preview's top-trailing corner
constexpr double openLargeInset = 7;
constexpr double actionSpacing = 9; // between the card actions
constexpr double actionSymbol = 16;

} // namespace CardGeometry

// The measured sizes a card's shape depends on, taken once from its fonts.
struct CardMetrics {
    double fileNameLine = 0; // one line of the file name
    double captionLine = 0; // one line of caption text (status label, "读取异常", topics, the reason)
    double caption2Line = 0; // the origin line
    double deferredButton = 0; // the "restore a deferred review" button's height
    double actionLine = 0; // the card actions' row
    double footerButton = 0; // a burst footer's button

    bool operator==(const CardMetrics &) const = default;
};

// What decides a card's shape.
struct CardShape {
    double previewWidth = 230; // the width setting the preview's height follows
    bool inBurst = false; // a burst or similar-frame section: the compact footer
    bool unreadable = false; // the photo has a read error
    bool empty = false; // no photo record: an empty cell
    bool originRow = false; // full body: a project is open, so where the verdict comes from is shown
    bool deferredRow = false; // full body: a deferred review can be restored

    bool operator==(const CardShape &) const = default;
};

// The parts of one card.
struct CardParts {
    QRectF card;
    QRectF preview;
    QRectF badge; // top-left: the format label or the burst status
    QRectF check; // the selection mark's plate, top-right
    QRectF body;
    QRectF fileName;
    QRectF statusLabel; // plain grid only
    QRectF readError; // burst footer of an unreadable photo only
    QRectF openLarge; // the preview's open-large button (shown on interactive cards only)
    // The full body's rows below the title, top to bottom; empty where the shape has none.
    QRectF topics;
    QRectF origin;
    QRectF deferred;
    QRectF reason; // two lines, always reserved
    QRectF stars; // the rating's row, at its natural size
    QRectF actions; // the card actions' row, the body's inner width
    QRectF footerControl; // the burst footer's control row (readable photos)

    bool operator==(const CardParts &) const = default;
};

// The card's height; 0 for an empty cell.
double cardHeight(const CardMetrics &metrics, const CardShape &shape);

// The parts of a card at `frame` (its cell's width, its own height); `badge` is the badge's measured size
// and `statusWidth` the status label's natural width. An empty cell has no parts but its frame.
CardParts cardParts(const QRectF &frame, const CardMetrics &metrics, const CardShape &shape,
    const QSizeF &badge, double statusWidth);

// Where a picture of `size` stands in the preview: as large as fits whole, centred (letter-boxed).
QRectF fittedPicture(const QRectF &preview, const QSizeF &size);
