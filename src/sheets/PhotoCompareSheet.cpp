/*
 * Builds the comparison sheet and its dialog, and keeps every part in step with one
 * ComparisonState and the Desk. Buttons, pane presses and keys change nothing on screen
 * themselves: they call the state or the Desk, whose change signals lead to refresh(), which sets
 * texts, visibility and panes again from current values. The state must exist before the parts,
 * which take a reference to it, and the parts must exist before the first refresh(). Closing runs
 * through the callback given at construction, which for the dialog here is reject().
 */
#include "sheets/PhotoCompareSheet.h"

#include "gallery/ReplacementFeedback.h"
#include "pages/RuleParts.h"
#include "sheets/CompareKeys.h"
#include "sheets/ComparisonActionBar.h"
#include "sheets/ComparisonFaces.h"
#include "sheets/ComparisonPane.h"
#include "sheets/ComparisonPhotoPicker.h"
#include "sheets/ComparisonState.h"
#include "sheets/LargeComparisonPhoto.h"
#include "sheets/ReviewBlock.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/ModalSheet.h"
#include "shell/PlainLabel.h"
#include "shell/ReviewInput.h"
#include "shell/ReviewKey.h"
#include "shell/RoundedCard.h"
#include "shell/Sheet.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/SheetWindow.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int padding = 17;
constexpr int spacing = 12;
constexpr int paneSpacing = 10;
constexpr double placeholderRadius = 8;

// The button has no parent yet; adding it to the header's row gives it one.
ActionButton *headerButton(const QString &text, const QString &objectName, const QString &help = {})
{
    auto *button = new ActionButton(text);
    button->setObjectName(objectName);
    if (!help.isEmpty())
        button->setToolTip(help);
    return button;
}

// The dialog the sheet lives in: Escape goes to the sheet, which may only leave picking. The sheet has its
// full size wherever the window it stands over has room for it; over a smaller window (the window may be
// narrower than the sheet) it keeps a margin inside the window, as the other sheets do, and its panes
// give up the room.
class ComparisonDialog : public QDialog {
public:
    // The sheet is built first, without a parent, and the layout below takes it over. Its close
    // callback captures this dialog, so the header's close button and Escape both end in reject().
    ComparisonDialog(Desk &desk, const PhotoComparison &comparison,
        std::optional<RetainedPairNavigation> pairNavigation, PreviewCache &cache, QWidget *parent)
        : QDialog(parent)
        , m_sheet(
              new PhotoCompareSheet(desk, comparison, std::move(pairNavigation), cache, [this] { reject(); }))
    {
        setObjectName(sheetName(Sheet::comparison));
        setWindowTitle(sheetTitle(Sheet::comparison));
        paintAsSheet(*this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_sheet);
        setFixedSize(PhotoCompareSheet::sheetSize);
        // Comes after the sheet is in place, because fit() asks the sheet for its minimum size.
        m_window = new SheetWindow(*this, [this] { fit(); });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Plain Escape must not reach QDialog, which would reject the dialog at once, even while
        // the picker is open. With a modifier held, the key takes the usual path.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            m_sheet->escape();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void fit()
    {
        QSize size = PhotoCompareSheet::sheetSize;
        // boundedTo() takes the smaller value on each axis separately, so a window that is wide
        // but low costs the sheet only height. With no window to stand over, the full size stays.
        if (const QWidget *window = m_window->window())
            size = size.boundedTo(window->size() - 2 * QSize(SheetHeight::margin, SheetHeight::margin));
        // The sheet's minimum is applied last and so wins over the margin: in a very small window
        // the dialog may reach into the margin or past the window rather than squeeze its contents
        // below their minimum.
        setFixedSize(size.expandedTo(m_sheet->minimumSizeHint()));
    }

    PhotoCompareSheet *m_sheet;
    SheetWindow *m_window;
};

} // namespace

// The state is a child of the sheet and goes with it. The order in which the parts are added to
// the stack is their order from top to bottom; parts that do not apply are hidden by refresh(),
// not left out, so the pointers set here can be used without a check afterwards.
PhotoCompareSheet::PhotoCompareSheet(Desk &desk, PhotoComparison comparison,
    std::optional<RetainedPairNavigation> pairNavigation, PreviewCache &cache, std::function<void()> close,
    QWidget *parent)
    : QWidget(parent)
    , m_state(new ComparisonState(desk, std::move(comparison), std::move(pairNavigation), this))
    , m_cache(cache)
    , m_dismiss(std::move(close))
{
    setObjectName(QStringLiteral("photo-compare"));
    resize(sheetSize);
    paintAsSheet(*this);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(buildHeader());
    // Only the panes have a stretch factor, so they take the height left over and give it up first
    // when the dialog is reduced.
    stack->addWidget(buildPanes(), 1);
    m_notice = new ReplacementFeedback(QString(), [&desk] { desk.undoReviewEdit(); });
    stack->addWidget(m_notice);
    m_caption = new LinesLabel(TextStyle::caption, Colors::muted());
    m_caption->setObjectName(QStringLiteral("compare-caption"));
    stack->addWidget(m_caption);
    m_actions = new ComparisonActionBar(*m_state);
    stack->addWidget(m_actions);
    // The callback may be empty, and calling an empty std::function throws, hence the test here
    // and wherever else it is called.
    m_review = new ReviewBlock(*m_state, [this] {
        if (m_dismiss)
            m_dismiss();
    });
    stack->addWidget(m_review);

    // The keys reach the sheet from its window, with no focus of its own needed.
    auto *input = new ReviewInput(this);
    // The return value tells the input whether the key was taken; false leaves it for others.
    input->setKeyboard([this](QKeyEvent &event) { return compareKey(event); });

    connect(m_state, &ComparisonState::changed, this, &PhotoCompareSheet::refresh);
    // One slot serves all these signals and works out everything anew, so it does not matter which
    // of them fires or whether several fire for one edit.
    for (auto changed : { &Desk::jobChanged, &Desk::photosChanged, &Desk::galleryChanged,
             &Desk::replacementNoticeChanged, &Desk::busyChanged })
        connect(&desk, changed, this, &PhotoCompareSheet::refresh);
    // The count, loupe and zoom texts were created empty, and both panes have no picture until
    // this first call.
    refresh();
}

PhotoCompareSheet::~PhotoCompareSheet() = default;

QWidget *PhotoCompareSheet::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    const ComparisonState &state = *m_state;
    // Pair navigation is tested before review, so a comparison that has both gets the pair title.
    // buildPanes() chooses the left pane's title in the same order; keep the two alike.
    const QString title = state.pairNavigation() ? QStringLiteral("检查已留相似画面")
        : state.comparison().review              ? QStringLiteral("逐张复核")
                                                 : QStringLiteral("锁定对比");
    m_title = plainLabel(title, textFont(TextStyle::title3, QFont::DemiBold), Colors::ink());
    m_title->setObjectName(QStringLiteral("compare-title"));
    row->addWidget(
        withSymbol(QStringLiteral("rectangle.split.2x1"), Colors::ink(), m_title, 6), 0, Qt::AlignVCenter);

    m_summary = new LinesLabel(TextStyle::caption, Colors::muted(), 2);
    m_summary->setObjectName(QStringLiteral("compare-summary"));
    m_count = plainLabel(
        QString(), monospacedDigitFont(textFont(TextStyle::callout).pixelSize()), Colors::muted());
    m_count->setObjectName(QStringLiteral("compare-count"));
    // The summary and the count share one place, and which of them shows is settled here.
    // refresh() goes on writing the count's text even when it is hidden, but never shows it again.
    // In each branch something stretches, which keeps the buttons at the right edge.
    if (state.pairNavigation()) {
        m_summary->setText(state.pairNavigation()->summary);
        row->addWidget(m_summary, 1, Qt::AlignVCenter);
        m_count->hide();
    } else {
        row->addWidget(m_count, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_summary->hide();
    }

    m_add = headerButton(QStringLiteral("添加照片"), QStringLiteral("compare-add"));
    m_mainPerson = headerButton(QStringLiteral("查看主要人物"), QStringLiteral("compare-main-person"),
        QStringLiteral("同步放大主体面部，可在照片下方另选人物"));
    m_loupe = headerButton(QString(), QStringLiteral("compare-loupe"), QStringLiteral("放大镜（L）"));
    m_zoom = headerButton(QString(), QStringLiteral("compare-zoom"), QStringLiteral("缩放（Z）"));
    m_close = headerButton(QStringLiteral("关闭"), QStringLiteral("compare-close"));
    for (ActionButton *button : { m_add, m_mainPerson, m_loupe, m_zoom, m_close })
        row->addWidget(button, 0, Qt::AlignVCenter);

    connect(m_add, &QAbstractButton::clicked, this, [this] { m_state->setPicking(true); });
    connect(m_mainPerson, &QAbstractButton::clicked, this, [this] {
        Desk &desk = m_state->desk();
        const QString &reference = m_state->comparison().reference;
        // The photo is looked up at the time of the click, since the Desk's photos may have
        // changed since the sheet was built. If it is gone, or no main person is found, the click
        // does nothing.
        const auto photo = desk.photos().constFind(reference);
        if (photo == desk.photos().cend())
            return;
        if (const std::optional<Face> person = ComparisonFaces::mainPerson(desk.job(), *photo))
            m_state->focusFace(*person, reference);
    });
    connect(m_loupe, &QAbstractButton::clicked, this, [this] { m_state->setLoupe(!m_state->loupe()); });
    connect(m_zoom, &QAbstractButton::clicked, this, [this] { m_state->toggleZoom(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_dismiss)
            m_dismiss();
    });
    return header;
}

// Lays out two equal halves. The left holds one pane; the right stacks the candidate's pane and
// the placeholder card, joined later by the picker, and refresh() and showPicker() decide which of
// these is visible.
QWidget *PhotoCompareSheet::buildPanes()
{
    const ComparisonState &state = *m_state;
    const bool pairs = state.pairNavigation().has_value();
    const bool review = state.comparison().review.has_value();

    auto *panes = new QWidget;
    auto *row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(paneSpacing);

    // Each side keeps its half even while its pane is gone.
    auto *leftSide = new QWidget;
    auto *leftStack = new QVBoxLayout(leftSide);
    leftStack->setContentsMargins(0, 0, 0, 0);
    m_left = new ComparisonPane(*m_state,
        pairs        ? QStringLiteral("左张")
            : review ? QStringLiteral("待判断照片")
                     : QStringLiteral("锁定参考"));
    m_left->setObjectName(QStringLiteral("compare-left"));
    leftStack->addWidget(m_left);

    auto *rightSide = new QWidget;
    auto *rightStack = new QVBoxLayout(rightSide);
    rightStack->setContentsMargins(0, 0, 0, 0);
    m_right = new ComparisonPane(*m_state, pairs ? QStringLiteral("右张") : QStringLiteral("对比候选"));
    m_right->setObjectName(QStringLiteral("compare-right"));
    m_placeholder = new ActionButton(
        review ? QStringLiteral("未找到可靠邻帧，手动添加照片") : QStringLiteral("选择对比照片"), true);
    m_placeholder->setObjectName(QStringLiteral("compare-placeholder"));
    // Lets the button fill the whole card, so a click anywhere in the empty half opens the picker.
    m_placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_placeholderCard = new RoundedPanel(placeholderRadius, Colors::canvas());
    auto *placeholderStack = new QVBoxLayout(m_placeholderCard);
    placeholderStack->setContentsMargins(0, 0, 0, 0);
    placeholderStack->addWidget(m_placeholder);
    rightStack->addWidget(m_right);
    rightStack->addWidget(m_placeholderCard);

    row->addWidget(leftSide, 1);
    row->addWidget(rightSide, 1);

    // Pressing a pane makes it the focused one. compareKey() passes that focus on when it asks for
    // the key's action, and refresh() passes it to the panes.
    connect(m_left, &ComparisonPane::pressed, this, [this] { m_state->setFocusRight(false); });
    connect(m_right, &ComparisonPane::pressed, this, [this] { m_state->setFocusRight(true); });
    connect(m_placeholder, &QAbstractButton::clicked, this, [this] { m_state->setPicking(true); });
    return panes;
}

void PhotoCompareSheet::escape()
{
    if (m_state->picking())
        m_state->setPicking(false);
    else if (m_dismiss)
        m_dismiss();
}

// Asks CompareKeys what the key means in the current situation, then carries it out on the state
// or the Desk. Every action except an unhandled one returns true, including those that end up
// doing nothing, so such keys go no further.
bool PhotoCompareSheet::compareKey(QKeyEvent &event)
{
    ComparisonState &state = *m_state;
    Desk &desk = state.desk();
    const ReviewKey key = ReviewKey::of(event);
    const std::optional<QString> candidate = state.candidate();
    const CompareKeys::Action action = CompareKeys::action(key,
        { .picking = state.picking(),
            .focusRight = state.focusRight(),
            .candidate = candidate.has_value(),
            .review = state.comparison().review.has_value() });
    // An action that names the candidate falls back to the reference when there is no candidate,
    // so `photo` always holds an id for the colour, rating and choice actions below.
    const QString photo = action.photo == CompareKeys::Photo::candidate && candidate
        ? *candidate
        : state.comparison().reference;
    using CompareKeys::Act;
    switch (action.act) {
    case Act::unhandled:
        // Return presses the review's default action whatever has the focus.
        if (key.code == ReviewKey::returnKey && key.with(Qt::NoModifier) && m_review
            && m_review->isVisible()) {
            m_review->pressDefault();
            return true;
        }
        return false;
    // Taken but without effect, unlike an unhandled key, which is passed on.
    case Act::ignore:
        break;
    case Act::leavePicking:
        state.setPicking(false);
        break;
    case Act::close:
        if (m_dismiss)
            m_dismiss();
        break;
    case Act::undo:
        desk.undoReviewEdit();
        break;
    case Act::replace:
        state.replace();
        break;
    case Act::setColor:
        desk.setColor(action.color, { photo });
        break;
    case Act::toggleZoom:
        state.toggleZoom();
        break;
    case Act::toggleLoupe:
        state.setLoupe(!state.loupe());
        break;
    case Act::zoomIn:
        // Steps multiply by 1.25 and stop at 8: from 1 they go 1.25, 1.5625 and so on to about
        // 7.45, and the tenth gives 8 instead of 9.31. Going back from 8 gives 6.4, so after the
        // stop the steps down do not retrace the steps up.
        state.setScale(std::min(state.scale() * 1.25, 8.0));
        break;
    case Act::zoomOut:
        // A division that falls below 1 gives exactly 1.0, which the zoom button's text in
        // refresh() relies on when it compares the scale with 1.0.
        state.setScale(std::max(state.scale() / 1.25, 1.0));
        break;
    case Act::step:
        // With pair navigation the step goes to its own callback, and if that is not set the key
        // is taken and nothing moves. Only without pair navigation does the step go through the
        // state's candidates.
        if (const std::optional<RetainedPairNavigation> &pairs = state.pairNavigation(); pairs && pairs->move)
            pairs->move(action.step);
        else if (!state.pairNavigation())
            state.move(action.step);
        break;
    case Act::rate:
        desk.setRating(action.rating, { photo });
        break;
    case Act::choose:
        desk.choices({ photo }, action.choice);
        break;
    }
    return true;
}

// Brings one pane up to date with the photo `id`, or hides it when there is no id, no open job or
// no such photo. A hidden pane keeps its view, which is reused when a photo is back.
void PhotoCompareSheet::refreshPane(ComparisonPane &pane, const std::optional<QString> &id, bool focused)
{
    Desk &desk = m_state->desk();
    // A missing id becomes the end iterator, so one test below covers both cases and `*id` is read
    // only after it has passed.
    const auto photo = id ? desk.photos().constFind(*id) : desk.photos().cend();
    if (!desk.job() || photo == desk.photos().cend()) {
        pane.hide();
        return;
    }
    // Done before the pane's title and faces are read below, so that they are those of the
    // refreshed pane.
    pane.refresh(*photo, focused);

    LargeComparisonPhoto::Content content { *photo, desk.job()->root, desk.preview(*photo), pane.title(),
        desk.displayName(*photo), std::nullopt };
    if (const auto status = desk.statusByID.constFind(*id); status != desk.statusByID.cend())
        content.status = *status;
    // Both panes get their link from the same sync object, which is what ties their zoom and pan
    // together; each gives its own face centre as the anchor.
    const ComparisonSync::Link link = m_state->sync().link(pane.faces().centre, pane.faces().fixedAtFit);
    auto *view = qobject_cast<LargeComparisonPhoto *>(pane.view());
    // The cast gives null for a pane without a view, so the view is made on the first call and
    // kept from then on.
    if (!view) {
        pane.setView(new LargeComparisonPhoto(content, link, m_cache));
    } else {
        const LargeComparisonPhoto::Content &shown = view->content();
        // refresh() runs on many signals that do not concern this photo, so the content is set
        // again only when a field differs. A field added to the content must be compared here too,
        // or its changes will not show.
        if (shown.photo != content.photo || shown.root != content.root || shown.cachedURL != content.cachedURL
            || shown.name != content.name || shown.status != content.status)
            view->setContent(std::move(content));
        // The link is compared apart from the content: a new anchor for the same photo leaves the
        // content untouched.
        if (view->link().anchor != link.anchor || view->link().fixed != link.fixed)
            view->setLink(link);
    }
    pane.show();
}

// Called on each refresh, but acts only when `picking` and the existence of the picker disagree,
// so repeated calls neither rebuild an open picker nor lose what was chosen in it.
void PhotoCompareSheet::showPicker(bool picking)
{
    if (picking && !m_picker) {
        // What the picker leaves out is taken as it opens: the comparison's photos then.
        m_picker = new ComparisonPhotoPicker(
            m_state->desk(), m_state->comparison().members, [this] { m_state->setPicking(false); },
            [this](const QList<QString> &ids) { m_state->add(ids); }, m_cache);
        m_picker->setObjectName(QStringLiteral("compare-picker"));
        // The right half is not kept as a member, so it is reached through the pane's parent.
        m_right->parentWidget()->layout()->addWidget(m_picker);
        m_picker->show();
    } else if (!picking && m_picker) {
        // The picker may be the one asking (its cancel or add): it goes once its call returns.
        m_picker->hide();
        m_picker->deleteLater();
        // Cleared at once, though the object lives on until the event loop deletes it: picker()
        // then gives null, and picking again in the meantime builds a new one.
        m_picker = nullptr;
    }
}

// Reads the state and the Desk once and applies the result to every part, holding nothing back for
// the next call. The Desk may have lost a photo that the comparison still names, so each lookup is
// checked against the end.
void PhotoCompareSheet::refresh()
{
    const ComparisonState &state = *m_state;
    Desk &desk = state.desk();
    const PhotoComparison &comparison = state.comparison();
    const std::optional<QString> candidate = state.candidate();
    const bool picking = state.picking();

    m_count->setText(QStringLiteral("对比中 %1 张").arg(comparison.members.size()));
    m_add->setVisible(!state.pairNavigation() && !picking);
    const auto reference = desk.photos().constFind(comparison.reference);
    // The same lookup as in the button's click, so the button shows only while a click would find
    // a person.
    m_mainPerson->setVisible(
        reference != desk.photos().cend() && ComparisonFaces::mainPerson(desk.job(), *reference));
    m_loupe->setText(state.loupe() ? QStringLiteral("关闭放大镜") : QStringLiteral("放大镜"));
    m_zoom->setText(state.scale() != 1.0 ? QStringLiteral("适应窗口") : QStringLiteral("同步放大"));

    refreshPane(*m_left, comparison.reference, !state.focusRight());
    showPicker(picking);
    // The right pane must be hidden by hand while picking, because a candidate may still be set
    // and refreshPane() would show it beside the picker.
    if (picking || !candidate)
        m_right->hide();
    else
        refreshPane(*m_right, candidate, state.focusRight());
    // Depends on the candidate's id, not on its photo: a candidate the Desk does not hold leaves
    // the right half empty instead of offering the placeholder.
    m_placeholderCard->setVisible(!picking && !candidate);

    const std::optional<QString> &notice = desk.replacementNotice();
    m_notice->setVisible(notice.has_value());
    if (notice)
        m_notice->setMessage(*notice);

    const auto right = candidate ? desk.photos().constFind(*candidate) : desk.photos().cend();
    // The caption compares two photos, so both must be found; the iterators are dereferenced only
    // under this condition.
    const bool captioned = !picking && reference != desk.photos().cend() && right != desk.photos().cend();
    m_caption->setVisible(captioned);
    if (captioned)
        m_caption->setText(ComparisonFaces::caption(*reference, *right));

    // The action bar and the review block exclude each other, and both give way to the picker.
    // Both are refreshed even when hidden, so they are current when they appear.
    m_actions->setVisible(!picking && !comparison.review);
    m_actions->refresh();
    m_review->setVisible(!picking && comparison.review.has_value());
    m_review->refresh();
}

// Builds the dialog without showing it. Only with a parent is it made a modal sheet here; without
// one, that and the deletion are left to the caller.
QDialog *comparisonDialog(Desk &desk, const PhotoComparison &comparison, PreviewCache &cache,
    std::optional<RetainedPairNavigation> pairNavigation, QWidget *parent)
{
    auto *dialog = new ComparisonDialog(desk, comparison, std::move(pairNavigation), cache, parent);
    if (parent) {
        dialog->setWindowFlags(dialog->windowFlags() | Qt::Dialog);
        makeModalSheet(*dialog);
    }
    return dialog;
}

void openComparison(Desk &desk, PreviewCache &cache, QWidget &over, const PhotoComparison &comparison)
{
    QDialog *dialog = comparisonDialog(desk, comparison, cache, std::nullopt, &over);
    // reject() honours this attribute as close() does, so each way of closing the sheet also frees
    // the dialog, and with it the sheet and its state.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, while the dialog is still on screen, so code after this call cannot
    // count on the comparison being over.
    dialog->open();
}
