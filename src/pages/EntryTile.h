#pragma once

#include "pages/CardButton.h"
#include "pages/CastShadow.h"

#include <QColor>
#include <QStringList>

// What an entry tile shows: its symbol and chip in the accent colour, a title, a description and tags.
struct EntryTileFace {
    QString symbol; // a `Symbols` name
    int symbolSize = 22;
    QColor accent;
    QString chip;
    QString title;
    QString description;
    QStringList tags;
};

// A large clickable tile of the start page: symbol and chip on top, the title and a description that
// wraps onto as many lines as it needs, then the tags at the bottom; at least 214 high, padded 22, on a
// diagonal gradient inside a rounded border. The whole tile is one button; its parts take no clicks.
//
// `highlighted` shows the tile as a drop target (a gold gradient and a dashed gold border). The tile's
// shadow falls outside it, so the widget behind the tile draws it with `shadow()`.
//
// Thread contract: main thread, as every widget.
class EntryTile : public CardButton {
    Q_OBJECT

public:
    static constexpr int minimumTileHeight = 214;

    explicit EntryTile(const EntryTileFace &face, QWidget *parent = nullptr);

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    const CastShadow &shadow() const { return m_shadow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    QBrush fill() const override;
    QPen border() const override;

private:
    bool m_highlighted = false;
    CastShadow m_shadow;
};
