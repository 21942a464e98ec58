#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class LinesLabel;
class QToolButton;

// The notice of the last replace or keep decision with its way back: the message in at most two lines,
// then, at the trailing end, "撤销" in gold without button chrome, which calls `undo`. Callout text on a
// `panel` card of corner radius 6, 10 in from its sides and 6 from top and bottom. The gallery pane and
// the comparison sheet place it while the workspace holds a notice, with the workspace's undo.
//
// Thread contract: main thread.
class ReplacementFeedback : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxLines = 2;

    ReplacementFeedback(const QString &message, std::function<void()> undo, QWidget *parent = nullptr);

    QString message() const;
    void setMessage(const QString &message);
    QToolButton *undoButton() const { return m_undo; }
    // The message's lines as drawn at the current width.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LinesLabel *m_message;
    QToolButton *m_undo;
};
