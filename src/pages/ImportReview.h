#pragma once

#include "workspace/ImportPreview.h"

#include <QWidget>

class ActionButton;
class Desk;
class MainView;
class QComboBox;
class QDialog;
class QLineEdit;
class QListView;

// The import confirmation's content for one prepared import: which projects it makes or reuses and how
// many photos each holds, the type and delivery count of a single new project, the looks and split
// re-imports, cancel and confirm. Nothing is stored before "确认导入".
//
// The type and count are the window's (`MainView.importType`, `importCount`), so they outlive the
// widget while the same preview stays pending. Escape cancels; Return confirms while confirming is
// allowed, also from the count field.
//
// Thread contract: main thread.
class ImportReview : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 640;
    static constexpr int listHeight = 290; // at most

    ImportReview(MainView &view, ImportPreview preview, QWidget *parent = nullptr);

    const ImportPreview &preview() const { return m_preview; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showType();
    void showCount();
    void split();
    void cancel();
    void confirm();

    MainView &m_view;
    Desk &m_desk;
    const ImportPreview m_preview;
    QListView *m_list;
    QComboBox *m_type = nullptr;
    QLineEdit *m_count = nullptr;
    ActionButton *m_confirm;
};

// The import confirmation as the window's sheet: a dialog of the review's size holding the review of the
// pending preview (empty when there is none).
QDialog *importSheet(MainView &view);
