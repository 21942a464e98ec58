/*
 * Builds the confirmation sheet for one pending import and turns its buttons into calls on Desk.
 * The constructor decides once, through ImportChoices, which controls exist; they are not added or
 * removed afterwards. Type and count travel in a circle: an edit is stored in MainView, whose
 * change signals lead back to showType and showCount, which update the fields and the confirm
 * button. Confirming reads both values from MainView rather than from the fields.
 */
#include "pages/ImportReview.h"

#include "pages/ImportChoices.h"
#include "pages/ImportItemDelegate.h"
#include "pages/ImportItemModel.h"
#include "pages/RuleParts.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/PlainLabel.h"
#include "shell/Scrolling.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {

} // namespace

ImportReview::ImportReview(MainView &view, ImportPreview preview, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_desk(view.desk())
    , m_preview(std::move(preview))
    , m_list(new QListView)
    , m_confirm(new ActionButton(QStringLiteral("确认导入"), true))
{
    setFixedWidth(width);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::panel());
    setPalette(palette);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(25, 25, 25, 25);
    stack->setSpacing(17);

    QFont titleFont = textFont(TextStyle::title2);
    titleFont.setBold(true);
    stack->addWidget(plainLabel(QStringLiteral("确认导入项目"), titleFont, Colors::ink()));
    QLabel *summary
        = plainLabel(ImportChoices::summary(m_preview), textFont(TextStyle::body), Colors::muted());
    summary->setObjectName(QStringLiteral("import-summary"));
    stack->addWidget(summary);

    // The projects, then the warnings of folders that gave none, together in one block.
    auto *projects = new QVBoxLayout;
    projects->setSpacing(8);
    m_list->setObjectName(QStringLiteral("import-items"));
    m_list->setAccessibleName(QStringLiteral("确认导入项目"));
    // The view does not take ownership of its model or delegate, so both get the list as parent
    // and are deleted with it.
    m_list->setModel(new ImportItemModel(m_preview.items, m_list));
    m_list->setItemDelegate(new ImportItemDelegate(m_list));
    // Lets the view measure one row and use it for all, which holds because the delegate's height
    // depends on neither the item nor the option.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    showGroundThrough(*m_list);
    // A default option and an empty index are enough here, as only the height is used and it comes
    // from the fonts alone.
    const int rowHeight = m_list->itemDelegate()->sizeHint(QStyleOptionViewItem(), {}).height();
    // The last row needs no gap below it; a list that fits whole has nothing to scroll.
    const int rowsHeight = int(m_preview.items.size()) * rowHeight - ImportItemDelegate::rowGap;
    // If a row took 60 pixels, four would need 4 * 60 - 8 = 232 and show whole without a scroll
    // bar; five would need 292, so the list would stop at 290 and scroll.
    m_list->setFixedHeight(qMin(listHeight, rowsHeight));
    m_list->setVerticalScrollBarPolicy(
        rowsHeight > listHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_list->setVisible(!m_preview.items.isEmpty());
    projects->addWidget(m_list);
    for (const QString &warning : m_preview.prepared.warnings) {
        auto *line = new QHBoxLayout;
        line->setSpacing(5);
        const QFont caption = textFont(TextStyle::caption);
        // The symbol is as tall as one caption line and aligned to the top, so it stays beside the
        // first line when a long warning wraps.
        const int side = QFontMetrics(caption).height();
        auto *symbol = new QLabel;
        symbol->setPixmap(
            Symbols::icon(QStringLiteral("exclamationmark.circle"), Colors::coral(), side).pixmap(side));
        auto *text = new LinesLabel(caption, Colors::coral(), LinesLabel::allLines);
        text->setText(warning);
        line->addWidget(symbol, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        projects->addLayout(line);
    }
    stack->addLayout(projects);

    if (ImportChoices::notesLooseFiles(m_preview)) {
        auto *note = new LinesLabel(TextStyle::caption, Colors::muted(), LinesLabel::allLines);
        note->setText(QStringLiteral("「待分配」是总文件夹里未归入子文件夹的散图，请先核对归属。"));
        stack->addWidget(note);
    }

    if (ImportChoices::asksTypeAndCount(m_preview)) {
        stack->addWidget(ruleDivider());
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        auto *typeRow = new QHBoxLayout;
        typeRow->setSpacing(8);
        QLabel *typeLabel = plainLabel(QStringLiteral("拍摄类型"), textFont(TextStyle::body), Colors::ink());
        m_type = new QComboBox;
        m_type->setAccessibleName(QStringLiteral("拍摄类型"));
        typeLabel->setBuddy(m_type);
        // This entry carries no data, unlike those added after it. That missing value is how the
        // handler below recognises it and stores no forced type.
        m_type->addItem(QStringLiteral("按识别结果"));
        for (const ShootingType type : ImportChoices::offeredTypes())
            m_type->addItem(displayName(type), int(type));
        // activated is emitted for the user's choices only, so the setCurrentIndex call in
        // showType does not write back to the window.
        connect(m_type, &QComboBox::activated, this, [this](int index) {
            const QVariant type = m_type->itemData(index);
            m_view.setImportType(type.isValid() ? std::optional(ShootingType(type.toInt())) : std::nullopt);
        });
        typeRow->addWidget(typeLabel);
        typeRow->addWidget(m_type);
        row->addLayout(typeRow);

        m_count = new QLineEdit;
        m_count->setPlaceholderText(QStringLiteral("不限"));
        m_count->setAccessibleName(QStringLiteral("交付张数"));
        m_count->setFixedWidth(82);
        // textEdited, unlike textChanged, stays silent when showCount calls setText, so an update
        // from the window is not sent back to it.
        connect(m_count, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_view.setImportCount(text); });
        row->addWidget(m_count);
        row->addWidget(plainLabel(QStringLiteral("张交付"), textFont(TextStyle::body), Colors::muted()));
        row->addStretch(1);
        stack->addLayout(row);
        connect(&m_view, &MainView::importTypeChanged, this, &ImportReview::showType);
        // Shows a type the window already holds, since the signal reports later changes only. Both
        // this call and the connection belong inside this block, because showType uses m_type
        // without a null check.
        showType();
    }

    if (ImportChoices::offersLooks(m_preview)) {
        auto *looks = new ActionButton(QStringLiteral("同一客人的多套造型"));
        connect(looks, &QAbstractButton::clicked, this, [this] { m_desk.combineLooks(m_preview); });
        auto *row = new QHBoxLayout;
        row->addWidget(looks);
        row->addStretch(1);
        stack->addLayout(row);
    }

    auto *bottom = new QHBoxLayout;
    if (const std::optional<QString> title = ImportChoices::splitTitle(m_preview)) {
        auto *toggle = new ActionButton(*title);
        connect(toggle, &QAbstractButton::clicked, this, &ImportReview::split);
        bottom->addWidget(toggle);
    }
    bottom->addStretch(1);
    auto *cancel = new ActionButton(QStringLiteral("取消"));
    connect(cancel, &QAbstractButton::clicked, this, &ImportReview::cancel);
    bottom->addWidget(cancel);
    connect(m_confirm, &QAbstractButton::clicked, this, &ImportReview::confirm);
    bottom->addWidget(m_confirm);
    stack->addLayout(bottom);

    // Connected even when there is no count field, because showCount also enables or disables the
    // confirm button.
    connect(&m_view, &MainView::importCountChanged, this, &ImportReview::showCount);
    showCount();
}

void ImportReview::showType()
{
    const std::optional<ShootingType> type = m_view.importType();
    // findData gives -1 for a type the box does not offer, such as animal or plant; qMax turns
    // that into 0, the first entry.
    m_type->setCurrentIndex(type ? qMax(0, m_type->findData(int(*type))) : 0);
}

void ImportReview::showCount()
{
    const QString &count = m_view.importCount();
    // The field exists only when the count is asked. Skipping equal text matters while typing:
    // each edit comes back through the window's signal, and setText would move the cursor to the
    // end.
    if (m_count && m_count->text() != count)
        m_count->setText(count);
    m_confirm->setEnabled(ImportChoices::canConfirm(m_preview, count));
}

// A line edit passes Return and Escape on to its parent, which is how keys typed in the count
// field arrive here. Handled keys return without calling the base class, so they do not go on to
// the dialog, whose own Escape handling would reject it. Return is consumed even while confirming
// is disabled.
void ImportReview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_confirm->isEnabled())
            confirm();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ImportReview::split()
{
    if (!m_preview.canSplit || m_desk.busy())
        return;
    // Clearing the preview may close the sheet and this widget with it.
    Desk &desk = m_desk;
    // A copy, and the local reference above it, because the install call below must not touch
    // members once this widget may be gone.
    const ImportPreview preview = m_preview;
    desk.clearImportPreview();
    // Imports the same locations again with the split reversed: a preview that was split by
    // subfolder is prepared as one project, and one that was not is split.
    desk.install(preview.urls, !preview.splitParent, false);
}

void ImportReview::cancel()
{
    m_desk.clearImportPreview();
}

// Reached from the button's click or from Return, and both require the button to be enabled. The
// count text is therefore empty or a number of at least 1: "12" is passed as 12, an empty field as
// no count. The local copy keeps the argument valid even if the call leads to this widget's
// deletion.
void ImportReview::confirm()
{
    const ImportPreview preview = m_preview;
    m_desk.confirmImport(preview, m_view.importType(), ImportChoices::parseCount(m_view.importCount()));
}

QDialog *importSheet(MainView &view)
{
    // Created without a parent, so the caller has to take ownership.
    auto *dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("sheet-import-review"));
    dialog->setAccessibleName(QStringLiteral("确认导入项目"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to its content's size hint, so it follows the review's height and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (const std::optional<ImportPreview> &preview = view.desk().importPreview())
        layout->addWidget(new ImportReview(view, *preview));
    return dialog;
}
