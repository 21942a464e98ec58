/*
 * Builds the rename dialog and carries its text to the workspace. Only `save` changes a name: it
 * passes the field's text to `Desk::rename`, closes the sheet on success, and on refusal keeps it
 * open with the reason under the hint. The save button and the Return key both end there, while
 * the restore button merely refills the field.
 */
#include "gallery/RenameSheet.h"

#include "model/FilePath.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Shown when the workspace refuses a name but leaves no error text.
const QString refusedWithoutReason = QStringLiteral("暂时无法保存名称。");

} // namespace

RenameSheet::RenameSheet(const Photo &photo, Desk &desk, QWidget *parent)
    : QDialog(parent)
    , m_photo(photo)
    , m_desk(desk)
{
    setObjectName(QStringLiteral("sheet-rename"));
    setWindowTitle(QStringLiteral("重命名照片"));
    setWindowModality(Qt::WindowModal);
    paintAsSheet(*this);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(25, 25, 25, 25);
    rows->setSpacing(15);
    rows->addWidget(
        plainLabel(QStringLiteral("重命名照片"), textFont(TextStyle::title2, QFont::Bold), Colors::ink()));

    auto *nameRow = new QHBoxLayout;
    // Starts from the name the workspace gives the photo, which can differ from the file's own
    // stem that the restore button uses.
    m_field = new QLineEdit(desk.nameStem(photo));
    m_field->setObjectName(QStringLiteral("rename-stem"));
    m_field->setPlaceholderText(QStringLiteral("照片名称"));
    m_field->setAccessibleName(QStringLiteral("照片名称"));
    m_field->setFont(textFont(TextStyle::body));
    nameRow->addWidget(m_field, 1);
    // The extension stays the file's own: shown beside the field, never edited (a file without one shows
    // nothing rather than a lone dot).
    if (const QString extension = FilePath::extension(photo.path); !extension.isEmpty()) {
        QLabel *label = plainLabel(u'.' + extension, textFont(TextStyle::body), Colors::muted());
        label->setObjectName(QStringLiteral("rename-extension"));
        nameRow->addWidget(label);
    }
    // The row has no parent until now; adding it makes the field and the extension label children
    // of the sheet, which then owns them.
    rows->addLayout(nameRow);

    auto *hint = new LinesLabel(TextStyle::callout, Colors::muted(), LinesLabel::allLines);
    hint->setObjectName(QStringLiteral("rename-hint"));
    hint->setText(QStringLiteral("新名称用于项目和导出副本。原片保持只读。"));
    rows->addWidget(hint);

    m_noticeLabel = new LinesLabel(TextStyle::callout, Colors::coral(), LinesLabel::allLines);
    m_noticeLabel->setObjectName(QStringLiteral("rename-notice"));
    // A hidden label takes no room in the layout, so the sheet has no gap here until a notice is
    // set.
    m_noticeLabel->hide();
    rows->addWidget(m_noticeLabel);

    auto *buttons = new QHBoxLayout;
    auto *original = new ActionButton(QStringLiteral("恢复原名"));
    original->setObjectName(QStringLiteral("rename-original"));
    // Goes back to the stem of the file's path. Nothing is stored until the name is saved, so
    // cancelling afterwards still leaves the old name.
    connect(original, &QAbstractButton::clicked, this,
        [this] { m_field->setText(FilePath::stem(m_photo.path)); });
    buttons->addWidget(original);
    buttons->addStretch(1);
    auto *cancel = new ActionButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("rename-cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *save = new ActionButton(QStringLiteral("保存名称"), true);
    save->setObjectName(QStringLiteral("rename-save"));
    connect(save, &QAbstractButton::clicked, this, &RenameSheet::save);
    buttons->addWidget(save);
    rows->addLayout(buttons);

    new SheetHeight(*this, sheetWidth);
    // Focus requested before the sheet is shown takes effect once its window becomes active, so
    // typing can start at once.
    m_field->setFocus();
}

QString RenameSheet::stem() const
{
    return m_field->text();
}

void RenameSheet::save()
{
    // The text is passed exactly as typed, without trimming or an empty check; whether it is
    // accepted rests on the result of `rename`.
    if (m_desk.rename(m_photo, m_field->text())) {
        accept();
        return;
    }
    // The reason belongs to this sheet: taken from the workspace before the window could show it too.
    setNotice(m_desk.error().value_or(refusedWithoutReason));
    // Must follow `setNotice`, which reads the error: cleared earlier, the sheet would show only
    // the general text. The test avoids setting an error state that is already empty.
    if (m_desk.error())
        m_desk.setError(std::nullopt);
}

// Keeps the stored notice and the label in step; no value both empties and hides the label.
void RenameSheet::setNotice(const std::optional<QString> &notice)
{
    m_notice = notice;
    m_noticeLabel->setText(notice.value_or(QString()));
    m_noticeLabel->setVisible(notice.has_value());
}

// Escape closes the sheet as a dialog does; Return saves, from the field or from any button.
void RenameSheet::keyPressEvent(QKeyEvent *event)
{
    // `Key_Enter` is the keypad's key. Returning here keeps the event from `QDialog`, which would
    // otherwise click its default button, so Return saves even while the cancel button has focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}
