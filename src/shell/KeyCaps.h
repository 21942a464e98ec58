#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

// The keys of a shortcut as the help shows them ("Ctrl+Shift+E / Ctrl+/", "空格 / 回车", "Shift+↩"),
// painted by one function wherever they appear.
//
// A key text is drawn in one monospaced face that holds Han, Latin, the arrows, ★ and ⇧ alike, so one
// label keeps one weight and one size throughout, whatever the locale's font choice. The marks no
// installed face draws at text size (`TextMarks`: ↩, ⚡) are painted as `Symbols`, as tall as the face's
// capitals plus a little, in the text's colour.
//
// Each place keeps its own look: `listed` is the shortcut list's (plain, `muted`, the callout size),
// `chip` the first-run guide's (semibold at the caption size, `ink`, padded 6 left and right and 2 above
// and below on white at 9 % in a card of radius 5). Lengths are logical pixels.
enum class KeyLook { listed, chip };

namespace KeyCaps {

// The face a look draws its key text in.
QFont font(KeyLook look);

// The size the keys take in the look, padding included.
QSizeF size(const QString &keys, KeyLook look);
// Paints the keys at the top left of `box` (the chip's card included), vertically centred in it.
void paint(QPainter &painter, const QRectF &box, const QString &keys, KeyLook look);

} // namespace KeyCaps

// A widget showing one key text in a look, as large as it needs; its accessible name is the text.
//
// Thread contract: main thread, as every widget.
class KeyLabel : public QWidget {
    Q_OBJECT

public:
    KeyLabel(const QString &keys, KeyLook look, QWidget *parent = nullptr);

    const QString &keys() const { return m_keys; }
    KeyLook look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keys;
    KeyLook m_look;
};
