#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// One numbered card of the rules form: its title (a symbol and the text, subheadline semibold, gold)
// above its content, 9 pixels apart, 13 pixels of padding, on white at 4.5 % in a rounded rectangle of
// radius 11 with a 1-pixel edge line inside it.
//
// Thread contract: main thread.
class RuleSectionCard : public QWidget {
    Q_OBJECT

public:
    // `symbol` names the symbol drawn before the title.
    RuleSectionCard(const QString &title, const QString &symbol, QWidget *content, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
};
