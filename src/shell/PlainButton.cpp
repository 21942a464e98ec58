/*
 * Builds a flat text button without a parent; the caller has to give it an owner.
 */
#include "shell/PlainButton.h"

#include <QToolButton>

QToolButton *plainButton(const QString &text, const QFont &font, const QColor &color)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setFont(font);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // `color.name()` has the form #rrggbb, so the colour's alpha is not carried over.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px 0; color: %1; }")
            .arg(color.name()));
    return button;
}
