#pragma once

#include <QLineEdit>

#include <functional>

// A text field of the rules form over one stored value. Every edit is handed to `edited` at once; the
// field never rewrites what the photographer is typing: a refresh while it has the focus leaves the
// text alone, and leaving the field (or pressing Return) shows the stored value again.
//
// Thread contract: main thread.
class RuleField : public QLineEdit {
    Q_OBJECT

public:
    RuleField(std::function<QString()> stored, std::function<void(const QString &)> edited,
        QWidget *parent = nullptr);

    // Shows the stored value, unless the field has the focus.
    void refresh();
    // Shows the stored value now.
    void showStored();
    // Binds the field to another value and shows it.
    void rebind(std::function<QString()> stored, std::function<void(const QString &)> edited);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<QString()> m_stored;
    std::function<void(const QString &)> m_edited;
};
