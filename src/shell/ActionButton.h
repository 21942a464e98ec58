#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QPainter;
class QVariantAnimation;

// An action button painted in `ActionStyle`: prominent for the main action of a view, plain otherwise.
// It may lead its label with a symbol. Holding it down shrinks it to 0.98 and dims it; both follow the press
// over 0.12 s. Disabled, it is drawn at 0.35 opacity and still shrinks while held.
//
// A label may hold line breaks ("\n"): its lines are centred one under the other. Where room is short a
// button with a symbol may show the symbol alone; its label then shows as its tooltip (before a tooltip
// of its own) and stays its accessible name.
//
// Thread contract: main thread, as every widget.
class ActionButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ActionButton(const QString &text, bool prominent = false, QWidget *parent = nullptr);

    bool prominent() const { return m_prominent; }
    void setProminent(bool prominent);

    // A symbol (`Symbols`) drawn before the label in the label's colour; empty for none.
    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);

    // The symbol a button whose label has none shows when it shows a symbol alone.
    void setCompactSymbol(const QString &symbol) { m_compactSymbol = symbol; }
    // The symbol without the label; only for a button that has a symbol (or a compact one).
    bool symbolOnly() const { return m_symbolOnly; }
    void setSymbolOnly(bool symbolOnly);
    // The tooltip shown on hover: the label first while the symbol shows alone.
    QString shownToolTip() const;

    // The colour of the label and its symbol in place of the style's; none for the style's.
    void setForeground(const std::optional<QColor> &color);
    // Where the label stands across the button: centred (the default) or leading, after the padding.
    void setContentAlignment(Qt::Alignment alignment);

    // 0 released, 1 held down; in between while the press animates.
    double pressProgress() const { return m_press; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The size with the label shown, and with the symbol alone (the same for a button without symbols).
    QSize sizeHintFor(bool symbolOnly) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void animatePress(bool down);
    QString shownSymbol() const;
    void updateShadow();

    bool m_prominent;
    QString m_symbol;
    QString m_compactSymbol;
    bool m_symbolOnly = false;
    std::optional<QColor> m_foreground;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    double m_press = 0;
    QVariantAnimation *m_animation;
};

// Paints an action button's face into `bounds`: what `ActionButton` draws, for views that draw buttons
// themselves (rows of a list). `pressed` runs from 0 (released) to 1 (held down); `foreground` replaces
// the style's label colour; `alignment` (centred or leading) places the label across the face.
void paintActionButton(QPainter &painter, const QRectF &bounds, bool prominent, const QString &text,
    const QFont &font, const QString &symbol = {}, bool enabled = true, double pressed = 0,
    const std::optional<QColor> &foreground = std::nullopt, Qt::Alignment alignment = Qt::AlignHCenter);

// The size of an action button's face for a label (and a symbol before it); a label with line breaks is as
// wide as its widest line and as tall as its lines.
QSizeF actionButtonSize(const QString &text, const QFont &font, const QString &symbol = {});
