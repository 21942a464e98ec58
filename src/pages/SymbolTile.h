#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A symbol (`Symbols`) centred on a rounded square of its own colour at low opacity: the icons of the
// start page's tiles, presets and cards. With no fill it is the bare symbol. Decorative: it takes no focus
// and no clicks.
//
// Thread contract: main thread, as every widget.
class SymbolTile : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int side = 46; // the square's side
        double cornerRadius = 12;
        int glyph = 22; // the symbol's size
        QColor tint; // the symbol's colour, and the fill's at `fillOpacity`
        double fillOpacity = 0.16;
    };

    SymbolTile(const QString &symbol, const Look &look, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Look m_look;
};
