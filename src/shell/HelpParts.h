#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// Pieces the shortcut list and the first-run guide are built from.

// A rounded rectangle filled with `fill`, outlined inside by `stroke` when given.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(double radius, QColor fill, std::optional<QColor> stroke = std::nullopt);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    QColor m_fill;
    std::optional<QColor> m_stroke;
};

// A plain-text label in `font` and `color`, wrapping onto more lines when `wrap`.
QLabel *helpText(const QString &content, const QFont &font, const QColor &color, bool wrap = false);
