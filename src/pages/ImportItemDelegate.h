#pragma once

#include <QStyledItemDelegate>

// Paints one row of the import confirmation's list: on `canvas` in a rounded rectangle (radius 7) inset 10
// on every side, the project's name (headline) over its folder's full path (caption, `muted`, one line,
// cut in the middle to the width it gets), then, right-aligned, the type's display name in `muted` and
// the photo count in monospaced digits. Rows stand 8 apart.
//
// Thread contract: main thread.
class ImportItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int inset = 10;
    static constexpr int rowGap = 8;
    static constexpr int radius = 7;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The path as the row shows it in `width` pixels: whole when it fits, else cut in its middle.
    static QString elidedPath(const QString &path, int width);
};
