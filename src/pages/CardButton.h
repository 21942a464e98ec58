#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QPen>

// A button whose label is a layout of child widgets on a rounded card: the whole card clicks (its
// children take no clicks), it is as large as its layout, shows keyboard focus on its border and is
// dimmed, children and all, while disabled. Subclasses give the card's fill and border; the default is
// `panel` inside an `edgeColor` line.
//
// Thread contract: main thread, as every widget.
class CardButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CardButton(double cornerRadius, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual QBrush fill() const;
    // The border at rest; focus tints it gold.
    virtual QPen border() const;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double m_cornerRadius;
};
