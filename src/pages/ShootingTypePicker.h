#pragma once

#include "model/ShootingType.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class Desk;
class QComboBox;
class LinesLabel;

// The shooting type of the open project before its scan: a combo box ("拍摄类型") over the available
// types that writes `Desk.selectedType` and nothing else, and under it the type the import suggested,
// with its reason, for as long as the job keeps that suggestion (it does not follow the picker).
//
// A type no longer offered (a project stored as a plant shoot) stays selectable as "旧项目分类" while it is
// the selected type, and is gone once another is chosen.
//
// Thread contract: main thread; redraws on every change of the selected type and the open job.
class ShootingTypePicker : public QWidget {
    Q_OBJECT

public:
    explicit ShootingTypePicker(Desk &desk, QWidget *parent = nullptr);

    // The types listed for `selected`: the available ones, then `selected` when it is none of them.
    static QList<ShootingType> entries(ShootingType selected);
    // "导入建议：{type} · {reason}" for the job's suggestion of an available type; none otherwise.
    static std::optional<QString> suggestion(const std::optional<WeddingJob> &job);

private:
    void showType();
    void showSuggestion();

    Desk &m_desk;
    QComboBox *m_picker;
    LinesLabel *m_suggestion;
};
