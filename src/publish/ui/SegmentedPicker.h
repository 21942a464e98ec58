#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractButton;

// A segmented picker: its choices side by side on one outlined track, the chosen one lit in gold. Each
// segment is a button named by its title. `chosen` reports only the photographer's picks; `setCurrent`
// shows a value quietly.
//
// Thread contract: main thread, as every widget.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedPicker(const QStringList &titles, QWidget *parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    QAbstractButton *segment(int index) const { return m_segments.value(index); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QAbstractButton *> m_segments;
    int m_current = -1;
};
