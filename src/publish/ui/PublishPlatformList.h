#pragma once

#include "publish/PublishTarget.h"

#include "shell/RoundedCard.h"

#include <QAbstractButton>
#include <QList>

#include <set>

// One target of the platform list: its check box symbol ("checkmark.square.fill" in gold when chosen,
// "square" in muted otherwise), its title and its size text ("1242×1656 · 3:4"). The whole row clicks; a
// click only reports `toggled`, the list's owner changes the choice.
//
// Thread contract: main thread, as every widget.
class PlatformRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int symbolSide = 15;

    explicit PlatformRow(PublishTarget target, QWidget *parent = nullptr);

    PublishTarget target() const { return m_target; }
    QString sizeText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    PublishTarget m_target;
};

// The five targets in their order, one row each with a hairline between them, on a panel card. Rows show
// `setChosen`; a click on one reports `toggled` with its target.
class PublishPlatformList : public RoundedPanel {
    Q_OBJECT

public:
    explicit PublishPlatformList(QWidget *parent = nullptr);

    void setChosen(const std::set<PublishTarget> &targets);
    const QList<PlatformRow *> &rows() const { return m_rows; }

signals:
    void toggled(PublishTarget target);

private:
    QList<PlatformRow *> m_rows;
};
