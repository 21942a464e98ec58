#pragma once

#include <QWidget>

#include <functional>

// Five clickable stars showing a rating from 0 to 5 and reporting the photographer's choice: a click on
// star k reports k, or 0 on the current rating. It changes nothing itself; the caller sets the rating it
// should show. The selection bar and the zoom view show it; cards paint the same stars (`RatingStars`).
//
// For assistive technology it is one group named "已评 n 星" (or "未评级") holding five buttons "k 星",
// the current one selected, each pressable.
//
// Thread contract: main thread, as every widget.
class RatingControl : public QWidget {
    Q_OBJECT

public:
    using Apply = std::function<void(int rating)>;

    explicit RatingControl(int rating = 0, Apply apply = {}, QWidget *parent = nullptr);

    int rating() const { return m_rating; }
    void setRating(int rating);
    void setApply(Apply apply) { m_apply = std::move(apply); }
    // Reports the choice a click on `star` makes, as the click does.
    void click(int star);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int m_rating;
    Apply m_apply;
    int m_pressedStar = 0;
};

// Makes the stars of every `RatingControl` children of it for assistive technology. Installed once.
void installRatingAccessibility();
