/*
 * Shows a centred column of symbol, texts and button on a background painted by paintDropZone().
 * The model's dragging state drives the look: its change signal schedules a repaint, and
 * paintEvent() then reads the state from the model.
 */
#include "publish/ui/PublishDropZone.h"

#include "publish/PublishStudioModel.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int symbolSize = 32;
constexpr int spacing = 10;

} // namespace

PublishDropZone::PublishDropZone(PublishStudioModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_chooseFolder(new ActionButton(QStringLiteral("或选择文件夹")))
{
    setObjectName(QStringLiteral("publish-drop-zone"));
    // Made without a parent: the layout below is installed on this widget, so adding the label to
    // it makes this widget its owner.
    auto *symbol = new QLabel;
    symbol->setPixmap(Symbols::icon(QStringLiteral("photo.on.rectangle.angled"), Colors::muted(), symbolSize)
                          .pixmap(symbolSize));
    symbol->setAlignment(Qt::AlignCenter);
    QLabel *title
        = plainLabel(QStringLiteral("拖入成片文件夹"), textFont(TextStyle::headline), Colors::ink());
    QLabel *formats = plainLabel(
        QStringLiteral("JPG / HEIC / PNG / TIFF"), textFont(TextStyle::caption), Colors::muted());

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(spacing, spacing, spacing, spacing);
    stack->setSpacing(spacing);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the middle.
    stack->addStretch(1);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    stack->addWidget(title, 0, Qt::AlignHCenter);
    stack->addWidget(formats, 0, Qt::AlignHCenter);
    stack->addWidget(m_chooseFolder, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    // QWidget::update has several overloads, so the one without arguments is picked explicitly.
    // Having this widget as the receiver ends the connection when the widget is destroyed.
    connect(&m_model, &PublishStudioModel::draggingChanged, this, qOverload<>(&QWidget::update));
}

void PublishDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDropZone(painter, rect(), cornerRadius, m_model.dragging());
}
