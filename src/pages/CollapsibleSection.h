#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QToolButton;

// A disclosure group: a title with a chevron that opens and closes the content below it, collapsed when
// made. Whether it is open lives in the widget alone, kept while the widget lives and never stored.
// The caller lays out `content` with a layout of its own.
//
// Thread contract: main thread, as every widget.
class CollapsibleSection : public QWidget {
    Q_OBJECT

public:
    CollapsibleSection(
        const QString &title, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QToolButton *disclosure() const { return m_disclosure; }
    QWidget *content() const { return m_content; }

    bool expanded() const;
    void setExpanded(bool expanded);

signals:
    // The content was shown or hidden.
    void expandedChanged(bool expanded);

private:
    QColor m_color;
    QToolButton *m_disclosure;
    QWidget *m_content;
};
