#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class LinesLabel;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// The notice of the last batch edit above the gallery's filters: a mint check mark and the text. It
// fades in when a notice is set and fades out, still showing the last text, when it is cleared; only then
// does the row give its place back.
//
// Thread contract: main thread.
class BatchNotice : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMs = 250;

    explicit BatchNotice(QWidget *parent = nullptr);

    void setNotice(const std::optional<QString> &notice);
    QString text() const;
    // 0 hidden, 1 fully shown; in between while it fades.
    double opacity() const;

private:
    void fadeTo(double opacity);

    LinesLabel *m_text;
    QGraphicsOpacityEffect *m_effect;
    QVariantAnimation *m_fade;
    bool m_shown = false;
};
