#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One row of the moment timeline: a section's title, a marked start ("移除" unmarks it) or a proposed
// start ("标记起点" opens the moments that mark it). `id` is the photo of a mark or start.
struct TimelineRow {
    enum class Kind { section, mark, start };

    Kind kind = Kind::section;
    QString text;
    QString id;

    bool operator==(const TimelineRow &) const = default;
};

// The rows of the moment timeline: the section "已指定的起点" with the marks, then the section
// "按拍摄时间与机位划分的片段" with the proposed starts. One column per part of a row that acts, so that
// each is a cell of its own with its accessible name: the row's text, and its button, named with the row
// ("移除 晚宴 · IMG_0001.JPG"); a section's button cell is empty, named as its title.
//
// Thread contract: main thread.
class TimelineRows : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { content, action, columnCount_ };

    static inline const QString marksTitle = QStringLiteral("已指定的起点");
    static inline const QString startsTitle = QStringLiteral("按拍摄时间与机位划分的片段");
    static inline const QString removeTitle = QStringLiteral("移除");
    static inline const QString markTitle = QStringLiteral("标记起点");

    explicit TimelineRows(QObject *parent = nullptr);

    // The rows of each section, in order; each call resets the model.
    void setMarks(const QList<TimelineRow> &marks);
    void setStarts(const QList<TimelineRow> &starts);

    const TimelineRow &row(int row) const { return m_rows[row]; }
    // The rows of one kind, in order.
    QList<TimelineRow> rows(TimelineRow::Kind kind) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rebuild();

    QList<TimelineRow> m_marks;
    QList<TimelineRow> m_starts;
    QList<TimelineRow> m_rows;
};

// The title of a row's button: "移除" for a mark, "标记起点" for a start, nothing for a section.
QString timelineButtonTitle(TimelineRow::Kind kind);
