/*
 * Paints a picture, its mark and a rounded border by hand, and lays a spinner and a text label
 * over them as child widgets for the time without a picture. The setters store their values and
 * either repaint the pane or update the children. Painting takes the picture's place from
 * pictureRect(), the same function that callers can ask, so both agree on where the picture lies.
 */
#include "sheets/InspectorPane.h"

#include "sheets/FocusBoxes.h"
#include "sheets/Spinner.h"
#include "shell/Colors.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

InspectorPane::InspectorPane(QSize size, double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_spinner(new Spinner(18))
    , m_text(new QLabel)
{
    setFixedSize(size);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(textFont(TextStyle::callout));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    stack->addStretch(1);
    stack->addWidget(m_spinner, 0, Qt::AlignHCenter);
    stack->addWidget(m_text);
    stack->addStretch(1);
    setWaiting(false, QString());
}

// The children's visibility depends on there being a picture, so the stored waiting state is
// applied again with its values unchanged.
void InspectorPane::setPicture(const std::optional<QImage> &picture)
{
    m_picture = picture;
    setWaiting(m_loading, m_message);
    update();
}

void InspectorPane::setMark(const std::optional<QRectF> &box)
{
    m_mark = box;
    update();
}

void InspectorPane::setWaiting(bool loading, const QString &message)
{
    m_loading = loading;
    m_message = message;
    const bool waiting = !m_picture;
    m_spinner->setVisible(waiting && loading);
    m_text->setVisible(waiting && !message.isEmpty());
    m_text->setText(message);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, loading ? Colors::photoMark() : Colors::muted());
    m_text->setPalette(palette);
}

QRectF InspectorPane::pictureRect() const
{
    // A set optional can still hold a null image. The empty rectangle then keeps paintEvent from
    // drawing it.
    if (!m_picture || m_picture->isNull())
        return {};
    // A 300 × 200 picture in a 150 × 150 pane is fitted to 150 × 100 and starts at (0, 25).
    const QSizeF fitted = QSizeF(m_picture->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void InspectorPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(frame, Colors::photoMat());
    const QRectF picture = pictureRect();
    if (!picture.isEmpty()) {
        painter.drawImage(picture, *m_picture);
        if (m_mark) {
            // The mark is measured from the picture's own corner, so it is moved by the margin the
            // fitting left.
            const QRectF mark = referenceMark(*m_mark, picture.size()).translated(picture.topLeft());
            painter.setPen(QPen(Colors::gold(), 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on the outline; moving in by half its width of 2 keeps the whole
            // stroke inside the box.
            painter.drawRect(mark.adjusted(1, 1, -1, -1));
        }
    }
    // The border is painted unclipped, so that the clip path does not cut into its smoothed outer
    // edge.
    painter.setClipping(false);
    paintRoundedCard(painter, frame.adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, Qt::NoBrush,
        QPen(Colors::edgeColor(), 1));
}
