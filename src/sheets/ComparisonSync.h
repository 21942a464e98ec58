#pragma once

#include <QObject>
#include <QPointF>

// The zoom the panes of a comparison share: one scale (1…8), one centre and the loupe switch. The panes
// never talk to each other; each reads and writes these values through its own `Link`, so a wheel zoom, a
// finished drag or a jump of the overview map in either pane moves both.
//
// A link carries its pane's anchor A, a unit point of its own picture (its focused face, or the picture's
// centre (0.5, 0.5)): the pane's centre is the shared centre + A − (0.5, 0.5), and a centre v the pane
// writes stores v − A + (0.5, 0.5). The shared centre may therefore leave 0…1 when the anchors differ;
// only the centre a pane writes is limited. A fixed link holds its pane at fit: it reads scale 1 and
// drops what the pane writes, its centre included (a wheel zoom about the pointer in a fixed pane would
// otherwise pan the other one).
//
// `changed` follows every real change. Thread contract: main thread.
class ComparisonSync : public QObject {
    Q_OBJECT

public:
    struct Link {
        ComparisonSync *sync = nullptr;
        QPointF anchor { 0.5, 0.5 };
        bool fixed = false;

        double scale() const;
        void setScale(double scale) const;
        QPointF centre() const;
        void setCentre(QPointF centre) const;
    };

    explicit ComparisonSync(QObject *parent = nullptr);

    // A link for a pane with that anchor; `fixed` holds it at fit.
    Link link(QPointF anchor = { 0.5, 0.5 }, bool fixed = false);

    double scale() const { return m_scale; }
    // Limited to 1…8; NaN is ignored.
    void setScale(double scale);
    QPointF centre() const { return m_centre; }
    void setCentre(QPointF centre);
    bool loupe() const { return m_loupe; }
    void setLoupe(bool loupe);

signals:
    void changed();

private:
    double m_scale = 1;
    QPointF m_centre { 0.5, 0.5 };
    bool m_loupe = false;
};
