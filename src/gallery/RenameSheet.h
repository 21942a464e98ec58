#pragma once

#include "model/Photo.h"

#include <QDialog>
#include <QString>

#include <optional>

class ActionButton;
class Desk;
class LinesLabel;
class QKeyEvent;
class QLineEdit;

// The window-modal sheet that gives one photo a new file stem for the project and its exported copies;
// the original keeps its name. It opens on the stem shown now (`Desk::nameStem`); "恢复原名" puts back the
// file's own stem, Return or "保存名称" stores the text through `Desk::rename`, Escape or "取消" close it
// storing nothing. A refusal keeps the sheet open with the text as typed and shows the workspace's reason
// (else "暂时无法保存名称。") in coral under the hint; the reason is then taken from `Desk::error`, so the
// window does not also raise its error alert over the sheet.
//
// Made for a photo and the window's `Desk`, by the window for the photo being renamed and by the zoom view.
//
// Thread contract: main thread.
class RenameSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 465;

    RenameSheet(const Photo &photo, Desk &desk, QWidget *parent = nullptr);

    const Photo &photo() const { return m_photo; }
    // The text being edited, and the last refusal shown (none before one).
    QString stem() const;
    const std::optional<QString> &notice() const { return m_notice; }

    // Stores the text as the photo's stem; closes the sheet when the workspace took it.
    void save();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setNotice(const std::optional<QString> &notice);

    Photo m_photo;
    Desk &m_desk;
    std::optional<QString> m_notice;
    QLineEdit *m_field;
    LinesLabel *m_noticeLabel;
};
