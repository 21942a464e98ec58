/*
 * Shows the running operation and redraws itself from the desk's state. A change of operation goes
 * through `setWork`, which stores it and calls `refresh`; changes of the counts, the current line
 * or the previews call `refresh` directly. `refresh` rereads everything each time, so the order in
 * which the desk's signals arrive does not matter. The button's meaning comes from `ProgressWork`,
 * both when it is drawn and when it is clicked.
 */
#include "pages/ProgressPage.h"

#include "pages/ProgressBar.h"
#include "pages/ProgressWork.h"
#include "pages/QueueProgress.h"
#include "pages/ScanPreviewGrid.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const QFont &font, const QColor &color)
{
    auto *label = new QLabel;
    // Without this `QLabel` guesses the format, and text that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

ProgressPage::ProgressPage(Desk &desk, PreviewCache &previewCache)
    : m_desk(desk)
    , m_title(plainLabel(systemFont(36, QFont::DemiBold), Colors::ink()))
    , m_bar(new ProgressBar)
    , m_count(plainLabel(monospacedDigitFont(13), Colors::ink()))
    , m_current(new LinesLabel(TextStyle::body, Colors::muted(), 2))
    , m_button(new ActionButton(QString()))
    , m_previewsHeader(plainLabel(textFont(TextStyle::headline), Colors::ink()))
    , m_previews(new ScanPreviewGrid(previewCache))
{
    setObjectName(QStringLiteral("page-progress"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(19);
    // Centred in the height until the preview grid takes what is left of it.
    column->addStretch(1);
    column->addWidget(m_title);
    column->addWidget(m_bar);
    column->addWidget(m_count);
    column->addWidget(m_current);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    column->addWidget(m_previewsHeader);
    // The factor of 100 against 1 for each stretch gives the visible grid nearly all the spare
    // height. While it is hidden it takes no space, and the two equal stretches centre the rest.
    column->addWidget(m_previews, 100);
    column->addStretch(1);

    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // Worked out at the click from `m_work`, so the action matches the operation the page
        // currently shows; with no button on offer the click does nothing.
        if (const auto button = ProgressWork::pageButton(m_work))
            performProgressAction(m_desk, button->action);
    });
    connect(&m_desk, &Desk::busyChanged, this, [this] { setWork(m_desk.busyWork()); });
    // The four signals must share one signature, since the loop deduces a single pointer type for
    // them.
    for (auto changed :
        { &Desk::doneChanged, &Desk::totalChanged, &Desk::currentChanged, &Desk::scanningPreviewsChanged })
        connect(&m_desk, changed, this, &ProgressPage::refresh);
    // Signals report only later changes, so the operation already running is read once here.
    setWork(m_desk.busyWork());
}

void ProgressPage::setWork(const std::optional<BusyWork> &work)
{
    m_work = work;
    refresh();
}

void ProgressPage::refresh()
{
    m_title->setText(m_work ? rawValue(*m_work) : QString());

    const int done = m_desk.done();
    const int total = m_desk.total();
    showProgress(*m_bar, done, total);
    // Hidden while the bar is busy, as there is no total to count against.
    m_count->setVisible(total >= 1);
    m_count->setText(QStringLiteral("%1 / %2 %3").arg(done).arg(total).arg(ProgressWork::unit(m_work)));
    m_current->setText(m_desk.current());

    const std::optional<ProgressButton> button = ProgressWork::pageButton(m_work);
    m_button->setVisible(button.has_value());
    if (button)
        m_button->setText(button->title);
    m_button->updateGeometry();

    const QList<QUrl> &previews = m_desk.scanningPreviews();
    const bool showPreviews = m_work == BusyWork::scan && !previews.isEmpty();
    m_previewsHeader->setVisible(showPreviews);
    m_previews->setVisible(showPreviews);
    m_previewsHeader->setText(QStringLiteral("已生成预览 · %1 张").arg(previews.size()));
    // Handing over an empty list outside a scan clears the grid, so it does not hold on to earlier
    // previews while hidden.
    m_previews->previews().setPreviews(showPreviews ? previews : QList<QUrl>());
}
