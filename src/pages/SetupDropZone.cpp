/*
 * Shows a drop target whose texts follow the open job and hands dropped files to the Desk for
 * import. showJob() rewrites the labels and the button from m_desk.job() at construction and on
 * each jobChanged, so no copy of the job is held here. The drag state lives in MainView: the drag
 * handlers report to it through FileDrop, and droppingChanged asks for a repaint, in which
 * paintEvent() reads dropping() again.
 */
#include "pages/SetupDropZone.h"

#include "pages/FileDrop.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"
#include "workspace/ProjectFolderName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double radius = 13;
constexpr int symbolSize = 38; // a symbol of the 34-pixel light face

LinesLabel *centred(const QFont &font, const QColor &color, int maximumLines)
{
    auto *label = new LinesLabel(font, color, maximumLines);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A path may break after any "/" when it wraps.
QString breakable(const QString &path)
{
    // The break point is an invisible U+200B after each slash, so "/a/b" grows from 4 to 6
    // characters. The result is for display only, as it no longer names the same file.
    QString text = path;
    return text.replace(u'/', QStringLiteral("/\u200B"));
}

} // namespace

SetupDropZone::SetupDropZone(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_desk(view.desk())
    , m_symbol(new QLabel)
    , m_title(centred(systemFont(20, QFont::DemiBold), Colors::ink(), 2))
    , m_detail(centred(textFont(TextStyle::callout), Colors::muted(), 3))
    , m_reveal(new ActionButton(QStringLiteral("在文件管理器中查看")))
{
    setObjectName(QStringLiteral("setup-drop-zone"));
    setAcceptDrops(true);
    setMinimumHeight(minimumHeight);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(15);
    stack->addStretch(1);
    stack->addWidget(m_symbol);
    stack->addWidget(m_title);
    stack->addWidget(m_detail);
    stack->addWidget(m_reveal, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    m_symbol->setAlignment(Qt::AlignCenter);
    // The job is looked up at the click, not captured here, so the button reveals the folder of
    // the job open by then.
    connect(m_reveal, &QAbstractButton::clicked, this, [this, reveal = std::move(reveal)] {
        if (m_desk.job())
            reveal(m_desk.job()->root);
    });
    connect(&m_desk, &Desk::jobChanged, this, &SetupDropZone::showJob);
    connect(&m_view, &MainView::droppingChanged, this, qOverload<>(&QWidget::update));
    // Must come after the widgets are in the layout: showing a button that has no parent would
    // open it as a window of its own.
    showJob();
}

void SetupDropZone::showJob()
{
    const std::optional<WeddingJob> &job = m_desk.job();
    m_symbol->setPixmap(Symbols::icon(
        job ? QStringLiteral("folder.fill") : QStringLiteral("folder.badge.plus"), Colors::gold(), symbolSize)
                            .pixmap(symbolSize));
    m_title->setText(job ? projectFolderName(job->root) : QStringLiteral("拖入照片或文件夹"));
    const QString path = job ? job->root.adjusted(QUrl::StripTrailingSlash).path() : QString();
    m_detail->setText(job ? breakable(path) : QStringLiteral("本机硬盘或已挂载的 NAS"));
    // Assistive tools and the tooltip get the path without the invisible break characters. Without
    // a job the name is read back from the label, so its text has to be set first.
    m_detail->setAccessibleName(job ? path : m_detail->text());
    m_detail->setToolTip(job ? path : QString());
    m_reveal->setVisible(job.has_value());
}

void SetupDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDropZone(painter, rect(), radius, m_view.dropping());
}

void SetupDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    FileDrop::enter(m_view, event);
}

void SetupDropZone::dragLeaveEvent(QDragLeaveEvent *)
{
    FileDrop::leave(m_view);
}

void SetupDropZone::dropEvent(QDropEvent *event)
{
    // The queued call below takes its own copy of this list and refers to the Desk, not to this
    // widget, which may be gone when it runs.
    const QList<QUrl> files = FileDrop::drop(m_view, event);
    if (files.isEmpty())
        return;
    // The import makes the workspace busy, which replaces this page: start it once the drop is done.
    QMetaObject::invokeMethod(
        &m_desk, [&desk = m_desk, files] { desk.importDropped(files); }, Qt::QueuedConnection);
}
