#pragma once

#include <QLayout>
#include <QList>

// A row of widgets at their preferred sizes that continues on the next line when the width runs out, so
// that a row of buttons never cuts a title. Items keep their order; lines are `spacing` apart both ways
// and each item is centred in its line's height.
//
// Thread contract: main thread.
class FlowRow : public QLayout {
public:
    explicit FlowRow(int spacing, QWidget *parent = nullptr);
    ~FlowRow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in `rect` (only measuring when `apply` is false) and gives the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
};
