/*
 * Lays out the dialog's title, list and closing button, and links the list to the owner's
 * callback. A request from the list is turned into a comparison from the desk's photos at that
 * moment and handed over together with the dialog, so that the owner can open it on top.
 */
#include "sheets/ChangesSheet.h"

#include "sheets/ChangeList.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int padding = 20;
constexpr int spacing = 14;

} // namespace

// The list and the button are created without a parent; adding them to the dialog's layout gives
// them one, and they are deleted with the dialog.
ChangesSheet::ChangesSheet(Desk &desk, OpenComparison openComparison, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_openComparison(std::move(openComparison))
    , m_list(new ChangeList(desk))
    , m_done(new ActionButton(QStringLiteral("完成")))
{
    setObjectName(sheetName(Sheet::changes));
    setWindowTitle(QStringLiteral("上次重筛的交付变化"));
    paintAsSheet(*this);
    setFixedSize(sheetSize);
    m_done->setObjectName(QStringLiteral("changes-done"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(plainLabel(
        QStringLiteral("上次重筛的交付变化"), textFont(TextStyle::title2, QFont::Bold), Colors::ink()));
    stack->addWidget(m_list, 1);
    stack->addWidget(m_done, 0, Qt::AlignLeft);

    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_list, &ChangeList::comparisonRequested, this, [this](const ChangeRow &row) {
        // A row that yields no comparison opens nothing. The callback is not tested for being
        // empty, so the constructor must be given a callable one.
        if (const std::optional<PhotoComparison> comparison = changeComparison(m_desk, row))
            m_openComparison(*this, *comparison);
    });
}
