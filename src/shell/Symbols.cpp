#include "shell/Symbols.h"

#include <QImage>
#include <QPainter>

// The resource file of a static library is registered by hand, once.
static void registerSymbols()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace Symbols {

const QList<QString> &names()
{
    static const QList<QString> all = {
        QStringLiteral("chevron.left"),
        QStringLiteral("chevron.right"),
        QStringLiteral("house"),
        QStringLiteral("rectangle.stack"),
        QStringLiteral("arrow.clockwise"),
        QStringLiteral("bolt.fill"),
        QStringLiteral("square.and.arrow.up"),
        QStringLiteral("questionmark.circle"),
        QStringLiteral("folder.badge.plus"),
        QStringLiteral("checkmark.square"),
        QStringLiteral("star.fill"),
        QStringLiteral("photo.on.rectangle.angled"),
    };
    return all;
}

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio)
{
    registerSymbols();
    const QImage drawing(QStringLiteral(":/symbols/") + name + QStringLiteral(".png"));
    if (drawing.isNull())
        return {};
    const int pixels = qRound(size * devicePixelRatio);
    QImage tinted = drawing.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    QPixmap result = QPixmap::fromImage(tinted);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon icon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (const qreal ratio : { 1.0, 2.0 }) {
        icon.addPixmap(pixmap(name, 16, color, ratio), QIcon::Normal);
        icon.addPixmap(pixmap(name, 32, color, ratio), QIcon::Normal);
    }
    return icon;
}

} // namespace Symbols
