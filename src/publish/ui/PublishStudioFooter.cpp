/*
 * Shows one of three states beside the start button: a run in progress, the closing line of the
 * last run, or a hint about the coming one. `refresh` works out the state from the model alone and
 * sets the visibility of all parts at once, so it can be called at any time and in any order of
 * signals. The buttons work the other way, starting the run in the model or handing a folder to
 * `m_openFolder`.
 */
#include "publish/ui/PublishStudioFooter.h"

#include "pages/ProgressBar.h"
#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishStudioTexts.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace {

// A label draws its text in the palette's `WindowText` colour. The palette is copied, changed in
// that one role and set again, which leaves the other roles as they were.
void setTextColor(QLabel &label, const QColor &color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

PublishStudioFooter::PublishStudioFooter(PublishStudioModel &model, RevealItem open, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_openFolder(std::move(open))
    , m_bar(new ProgressBar)
    , m_count(plainLabel(
          QString(), monospacedDigitFont(textFont(TextStyle::caption).pixelSize()), Colors::muted()))
    , m_message(plainLabel(QString(), textFont(TextStyle::callout), Colors::mint()))
    , m_open(new ActionButton(QStringLiteral("打开输出")))
    , m_failure(new LinesLabel(TextStyle::caption, Colors::coral()))
    , m_hint(plainLabel(QString(), textFont(TextStyle::callout), Colors::muted()))
    , m_start(new ActionButton(QStringLiteral("开始导出"), true))
{
    setObjectName(QStringLiteral("publish-footer"));
    m_bar->setFixedWidth(barWidth);
    m_bar->setAccessibleName(QStringLiteral("导出进度"));
    m_open->setObjectName(QStringLiteral("publish-open-output"));
    m_start->setObjectName(QStringLiteral("publish-start"));
    m_failure->setObjectName(QStringLiteral("publish-failure"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 0, Qt::AlignVCenter);
    row->addWidget(m_open, 0, Qt::AlignVCenter);
    row->addWidget(m_failure, 1, Qt::AlignVCenter);
    row->addWidget(m_hint, 0, Qt::AlignVCenter);
    // While the failure line is hidden, this spacer takes the free width and holds the start
    // button at the end of the row. Once the line shows, its stretch of 1 wins over the 0 here and
    // it gets the width instead.
    row->addStretch(0);
    row->addWidget(m_start, 0, Qt::AlignVCenter);

    connect(m_start, &QAbstractButton::clicked, &m_model, &PublishStudioModel::start);
    // The folder is worked out at the click, not when the run ends, so folders removed in between
    // are taken into account.
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<PublishSummary> &summary = m_model.summary()) {
            if (const std::optional<QUrl> folder = outputFolder(*summary))
                m_openFolder(*folder);
        }
    });
    // The loop needs signals of one type, as the braced list deduces a single member pointer type;
    // a signal with other parameters has to be connected apart.
    for (auto changed : { &PublishStudioModel::sourcesChanged, &PublishStudioModel::settingsChanged,
             &PublishStudioModel::runningChanged, &PublishStudioModel::doneChanged,
             &PublishStudioModel::totalChanged, &PublishStudioModel::summaryChanged,
             &PublishStudioModel::messageChanged })
        connect(&m_model, changed, this, &PublishStudioFooter::refresh);
    refresh();
}

// For "/out/Project/Target/1.jpg" the two steps up give "/out/Project". If that no longer exists,
// the loop goes on to "/out".
std::optional<QUrl> PublishStudioFooter::outputFolder(const PublishSummary &summary)
{
    if (summary.results.isEmpty())
        return std::nullopt;
    const auto parent = [](const QString &path) { return QFileInfo(path).path(); };
    // output file → its target's folder → the run's project folder.
    QString folder = parent(parent(summary.results.first().output.toLocalFile()));
    // The root is its own parent, so the second condition ends the climb there even if no folder
    // was found.
    while (!QFileInfo(folder).isDir() && parent(folder) != folder)
        folder = parent(folder);
    return QUrl::fromLocalFile(folder);
}

void PublishStudioFooter::refresh()
{
    const bool running = m_model.running();
    const std::optional<PublishSummary> &summary = m_model.summary();
    // A running job hides a message that still stands in the model, so the progress and the
    // closing line do not show together.
    const bool closing = !running && m_model.message().has_value();
    // Failures come before notes: with both present, only the first failure is shown and the
    // closing line turns coral. With notes alone the line stays mint.
    const bool failed = summary && !summary->failures.isEmpty();
    // The first failure, else the first note (a logo left out).
    const QStringList lines = !summary ? QStringList() : failed ? summary->failures : summary->notes;

    m_bar->setVisible(running);
    m_count->setVisible(running);
    if (running) {
        // Only the bar gets the raised total, which keeps its range from being empty; the text
        // shows the model's own number, so a total of 0 reads "0/0".
        const int total = std::max(m_model.total(), 1);
        showProgress(*m_bar, m_model.done(), total);
        m_count->setText(PublishStudioTexts::progress(m_model.done(), m_model.total()));
    }

    m_message->setVisible(closing);
    m_open->setVisible(closing && summary && !summary->results.isEmpty());
    m_failure->setVisible(closing && !lines.isEmpty());
    // The message is read only here because it has a value just when `closing` is true. In the
    // other states the labels keep their old text, unseen.
    if (closing) {
        m_message->setText(*m_model.message());
        setTextColor(*m_message, failed ? Colors::coral() : Colors::mint());
        m_failure->setText(lines.isEmpty() ? QString() : lines.first());
    }

    m_hint->setVisible(!running && !closing);
    m_hint->setText(PublishStudioTexts::estimate(int(m_model.sources().size()), m_model.outputCount()));
    m_start->setEnabled(m_model.canStart());
}
