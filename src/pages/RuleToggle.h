#pragma once

#include "shell/TextStyle.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class LinesLabel;

// An on/off switch of the rules form (and of the sheets' option cards) whose text, in `style`, wraps at the
// card's width instead of being cut. Clicking the text flips it as the box does. Only the photographer's
// clicks write: `refresh` sets the box quietly.
//
// Thread contract: main thread.
class RuleToggle : public QWidget {
    Q_OBJECT

public:
    RuleToggle(const QString &text, std::function<bool()> read, std::function<void(bool)> write,
        TextStyle style = TextStyle::body, QWidget *parent = nullptr);

    void refresh();
    QCheckBox *box() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_read;
    QCheckBox *m_box;
    LinesLabel *m_text;
};
