/*
 * Shows one photo's detail image cropped round a chosen focus box, beside the whole image with
 * that box marked, and takes decisions while stepping through the gallery. `m_currentID` leads:
 * `showPhoto` changes it, `loadDetail` starts the read, `refresh` renews the texts, boxes and
 * buttons, and `refreshPictures` fills both panes. Changes in `Desk` come back through `m_update`
 * to `refresh`, which keeps the loaded image. The decision itself is left to the `m_decide`
 * callback.
 */
#include "sheets/QuickFocusInspectorSheet.h"

#include "gallery/CardLook.h"
#include "model/EnumText.h"
#include "model/GalleryStatus.h"
#include "pages/RuleParts.h"
#include "sheets/InspectorPane.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Scrolling.h"
#include "shell/Sheet.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int padding = 22;
constexpr int spacing = 14;
constexpr int sideWidth = 220;
constexpr int detailSide = 4800;

} // namespace

QuickFocusInspectorSheet::QuickFocusInspectorSheet(
    Desk &desk, const Photo &initialPhoto, Decide onDecide, PreviewCache &cache, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_initialPhoto(initialPhoto)
    , m_decide(std::move(onDecide))
    , m_load(cache, PreviewSize::detail)
    , m_update(this, [this] { refresh(); })
    , m_currentID(initialPhoto.path)
{
    static_assert(detailSide == 4800);
    setObjectName(sheetName(Sheet::inspector));
    setWindowTitle(sheetTitle(Sheet::inspector));
    paintAsSheet(*this);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(buildHeader());
    auto *faces = new QWidget;
    m_faceLine = ruleRow(8, faces);
    m_faceRow = sidewaysScroller(faces);
    m_faceRow->setObjectName(QStringLiteral("inspector-faces"));
    stack->addWidget(m_faceRow);
    stack->addWidget(buildPanes());
    stack->addWidget(buildFooter());
    new SheetHeight(*this, sheetWidth);

    // The keys and the buttons built above call the same `decide` and `step`, so both ways behave
    // alike.
    addKey(Qt::Key_P, [this] { decide(ManualChoice::keep); });
    addKey(Qt::Key_X, [this] { decide(ManualChoice::exclude); });
    addKey(Qt::Key_U, [this] { decide(ManualChoice::review); });
    addKey(Qt::Key_Left, [this] { step(-1); });
    addKey(Qt::Key_Right, [this] { step(+1); });

    for (auto changed :
        { &Desk::jobChanged, &Desk::photosChanged, &Desk::proposalsChanged, &Desk::galleryChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    // Comes last because it fills the labels, buttons and panes built above, and the image may
    // even arrive within the call.
    loadDetail();
}

QWidget *QuickFocusInspectorSheet::buildHeader()
{
    auto *header = new QWidget;
    QHBoxLayout *row = ruleRow(10, header);
    QVBoxLayout *texts = ruleStack(2);
    m_title = new LinesLabel(textFont(TextStyle::title3, QFont::DemiBold), Colors::ink());
    m_title->setObjectName(QStringLiteral("inspector-title"));
    m_status = new LinesLabel(TextStyle::caption, Colors::gold(), 2);
    m_status->setObjectName(QStringLiteral("inspector-status"));
    texts->addWidget(m_title);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);
    m_close = new ActionButton(QStringLiteral("关闭"));
    m_close->setObjectName(QStringLiteral("inspector-close"));
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    return header;
}

QWidget *QuickFocusInspectorSheet::buildPanes()
{
    auto *panes = new QWidget;
    QHBoxLayout *row = ruleRow(16, panes);
    m_crop = new InspectorPane(cropSize, 12);
    m_crop->setObjectName(QStringLiteral("inspector-crop"));
    row->addWidget(m_crop, 0, Qt::AlignVCenter);

    auto *side = new QWidget;
    side->setFixedWidth(sideWidth);
    QVBoxLayout *column = ruleStack(12, side);
    column->addWidget(ruleLabel(QStringLiteral("整图参考位置"), TextStyle::caption, Colors::muted()));
    m_reference = new InspectorPane(referenceSize, 9);
    m_reference->setObjectName(QStringLiteral("inspector-reference"));
    column->addWidget(m_reference);
    QVBoxLayout *decisions = ruleStack(6);
    QLabel *caption = ruleLabel(QStringLiteral("快速判定"), TextStyle::caption, Colors::muted());
    caption->setFont(textFont(TextStyle::caption, QFont::DemiBold));
    // Reaches the first caption by its place in the column, so it has to stay the first item
    // there.
    column->itemAt(0)->widget()->setFont(textFont(TextStyle::caption, QFont::DemiBold));
    decisions->addWidget(caption);
    m_keep = new ActionButton(QStringLiteral("✓ 保留此张（P）"), true);
    m_keep->setObjectName(QStringLiteral("inspector-keep"));
    m_exclude = new ActionButton(QStringLiteral("✕ 排除不要（X）"));
    m_exclude->setObjectName(QStringLiteral("inspector-exclude"));
    m_review = new ActionButton(QStringLiteral("? 留待复核（U）"));
    m_review->setObjectName(QStringLiteral("inspector-review"));
    // Pairs each button with its choice, so that one loop gives all three the same alignment,
    // place and connection.
    const std::pair<ActionButton *, ManualChoice> choices[] = { { m_keep, ManualChoice::keep },
        { m_exclude, ManualChoice::exclude }, { m_review, ManualChoice::review } };
    for (const auto &[button, choice] : choices) {
        button->setContentAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        decisions->addWidget(button);
        // Copied by name: clang 14 (the sanitizer tree's compiler) captures no structured binding.
        connect(button, &QAbstractButton::clicked, this, [this, choice = choice] { decide(choice); });
    }
    column->addLayout(decisions);
    column->addStretch(1);
    row->addWidget(side, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return panes;
}

QWidget *QuickFocusInspectorSheet::buildFooter()
{
    auto *footer = new QWidget;
    QHBoxLayout *row = ruleRow(10, footer);
    m_previous = new ActionButton(QStringLiteral("← 上一张"));
    m_previous->setObjectName(QStringLiteral("inspector-previous"));
    m_next = new ActionButton(QStringLiteral("下一张 →"));
    m_next->setObjectName(QStringLiteral("inspector-next"));
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(+1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addStretch(1);
    m_position = ruleLabel(QString(), TextStyle::caption, Colors::muted());
    m_position->setObjectName(QStringLiteral("inspector-position"));
    row->addWidget(m_position);
    return footer;
}

void QuickFocusInspectorSheet::addKey(int key, std::function<void()> action)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    // Works wherever the focus is in the sheet's window. The shortcut is a child of the sheet and
    // goes with it.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

Photo QuickFocusInspectorSheet::currentPhoto() const
{
    // When the desk no longer holds the current id, the photo the sheet was opened with stands in,
    // so callers get a photo in every case.
    return m_desk.photos().value(m_currentID, m_initialPhoto);
}

void QuickFocusInspectorSheet::decide(ManualChoice choice)
{
    // The workspace announces the decision's changes before the edit returns, so the step reads the
    // list as it stood before: the photo after the decided one, even when the decision removed it.
    const QList<QString> before = m_desk.galleryIDs();
    // A copy, since the callback may change `m_currentID` before it returns.
    const QString decided = m_currentID;
    m_decide(currentPhoto(), choice);
    // The callback has already moved the sheet to another photo; a further step would skip one.
    if (m_currentID != decided)
        return;
    // With a, b and c listed, excluding b may leave a and c; the earlier list still leads from b
    // to c. Where no photo follows, the sheet stays and shows the new status.
    if (const std::optional<QString> next = inspectorStep(before, decided, +1))
        showPhoto(*next);
    else
        refresh();
}

void QuickFocusInspectorSheet::step(int offset)
{
    // Reads the list as it is now: nothing has been edited, so no earlier copy is needed.
    if (const std::optional<QString> next = inspectorStep(m_desk.galleryIDs(), m_currentID, offset))
        showPhoto(*next);
}

void QuickFocusInspectorSheet::chooseFace(int index)
{
    if (index < 0 || index >= m_boxes.size() || index == m_faceIndex)
        return;
    // The detail image covers the whole photo, so another face needs a new crop but no new read.
    // This runs inside a face button's click, so the buttons must survive it: `refreshFaces` would
    // delete the one that is calling.
    m_faceIndex = index;
    refreshPictures();
}

void QuickFocusInspectorSheet::showPhoto(const QString &id)
{
    // Loading the same photo again would put the face choice back to the first and drop the image.
    if (id == m_currentID)
        return;
    m_currentID = id;
    loadDetail();
}

void QuickFocusInspectorSheet::loadDetail()
{
    // The index and the image belong to the photo before: kept, they would show its picture under
    // the new title until the read ends.
    m_faceIndex = 0;
    m_detail.reset();
    const std::optional<WeddingJob> &job = m_desk.job();
    // Without a project there is nothing to read: the wait ends at once rather than never.
    m_loading = bool(job);
    if (job) {
        const Photo photo = currentPhoto();
        // An image in memory is answered within this call, so `m_loading` is set beforehand; set
        // afterwards, it would turn the wait on again with no answer left to end it. The answer
        // may use `this` because destroying `m_load` cancels the read.
        m_load.load(
            cardPreviewSource(*job, photo, m_desk.preview(photo)), [this](std::optional<QImage> image) {
                // A null image counts as a failed read, so `m_detail` holds either a picture that
                // can be drawn or nothing.
                m_detail = image && !image->isNull() ? image : std::nullopt;
                m_loading = false;
                refreshPictures();
            });
    } else {
        // No source cancels a read still running; the empty callback is never called.
        m_load.load(std::nullopt, {});
    }
    // Shows the new title, status and position at once, without waiting for the image.
    refresh();
}

void QuickFocusInspectorSheet::refresh()
{
    const Photo photo = currentPhoto();
    m_title->setText(QStringLiteral("100% 局部眼部 / 焦点验片窗 · ") + m_desk.displayName(photo));
    // A photo without a recorded status is shown as one to review.
    const GalleryStatus status = m_desk.statusByID.value(photo.path, GalleryStatus::review);
    const auto proposal = m_desk.proposals().find(photo.path);
    const QString reason
        = proposal != m_desk.proposals().end() ? proposal->second.reason : QStringLiteral("暂无技术疑点说明");
    m_status->setText(QStringLiteral("当前状态：") + rawValue(status) + QStringLiteral(" · ") + reason);

    const QList<QString> ids = m_desk.galleryIDs();
    const std::optional<int> position = inspectorPosition(ids, m_currentID);
    // A photo that is not in the gallery has no position, which turns both buttons off. Positions
    // count from 0: the last of 3 photos is at 2, and 2 + 1 < 3 fails, so there is no next.
    m_previous->setEnabled(position && *position > 0);
    m_next->setEnabled(position && *position + 1 < ids.size());
    m_position->setText(inspectorPositionText(ids, m_currentID));

    const QList<FocusBox> boxes = focusBoxes(photo);
    // The face buttons are rebuilt only for different boxes, so other changes leave them and their
    // focus in place.
    if (boxes != m_boxes) {
        m_boxes = boxes;
        // Keeps the choice where it still fits: index 2 becomes 1 when two boxes are left. The
        // clamp needs at least one box, and comes before `refreshFaces`, which highlights the
        // button at this index.
        m_faceIndex = std::clamp(m_faceIndex, 0, int(m_boxes.size()) - 1);
        refreshFaces();
    }
    refreshPictures();
}

void QuickFocusInspectorSheet::refreshFaces()
{
    // A deleted widget leaves its layout by itself, so the loop below meets only what remains, the
    // caption and the stretch. The stretch has no widget, and deleting null does nothing.
    for (ActionButton *button : std::as_const(m_faceButtons))
        delete button;
    m_faceButtons.clear();
    while (QLayoutItem *item = m_faceLine->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A single box leaves nothing to choose, so the row is hidden and stays empty.
    m_faceRow->setVisible(m_boxes.size() >= 2);
    if (m_boxes.size() < 2)
        return;
    QLabel *caption = ruleLabel(QStringLiteral("切换人脸/主体："), TextStyle::caption, Colors::muted());
    m_faceLine->addWidget(caption);
    int height = caption->sizeHint().height();
    for (qsizetype index = 0; index < m_boxes.size(); ++index) {
        auto *button = new ActionButton(m_boxes[index].label, index == m_faceIndex);
        button->setObjectName(QStringLiteral("inspector-face-%1").arg(index + 1));
        // The index is captured by value and stays right because the buttons are built anew
        // whenever the boxes change.
        connect(button, &QAbstractButton::clicked, this, [this, index] { chooseFace(int(index)); });
        m_faceLine->addWidget(button);
        m_faceButtons.append(button);
        height = std::max(height, button->sizeHint().height());
    }
    m_faceLine->addStretch(1);
    // The row does not scroll across, so it is as tall as its tallest item.
    m_faceRow->setFixedHeight(height);
}

void QuickFocusInspectorSheet::refreshPictures()
{
    for (qsizetype index = 0; index < m_faceButtons.size(); ++index)
        m_faceButtons[index]->setProminent(index == m_faceIndex);
    // `value` gives an empty box when the index is out of range, where indexing would fail.
    const QRectF box = m_boxes.value(m_faceIndex).box;
    if (m_detail) {
        const QRect crop = inspectorCrop(box, m_detail->size());
        // Without a usable crop the pane shows the whole image instead of nothing.
        m_crop->setPicture(crop.isEmpty() ? *m_detail : m_detail->copy(crop));
    } else {
        m_crop->setPicture(std::nullopt);
    }
    // The text follows `m_loading` alone: once the wait is over the failure text is handed over,
    // whether or not a picture came.
    m_crop->setWaiting(m_loading,
        m_loading ? QStringLiteral("正在读取原图局部像素…") : QStringLiteral("无法加载高清局部图"));
    m_reference->setPicture(m_detail);
    // The same box that set the crop, so the mark shows where the enlarged part lies in the photo.
    m_reference->setMark(box);
}
