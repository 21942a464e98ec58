#pragma once

#include "model/ShootingType.h"
#include "workspace/ImportPreview.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// What the import confirmation shows and allows for one prepared import, as plain functions of the
// preview and the photographer's typed count: the summary line, which controls appear, and whether the
// import may be confirmed. The sheet widget only follows these.
//
// Thread contract: pure; any thread.
namespace ImportChoices {

// The typed delivery count as a number: an optional "+" or "-" and one or more ASCII digits, nothing else
// (no spaces, no grouping), within the range of the stored `int` count. None for anything else, the
// empty text included.
std::optional<int> parseCount(const QString &text);
// Whether the typed count lets the import go ahead: empty (no count), or a count of 1 or more.
bool countAccepted(const QString &text);
// Whether "确认导入" is enabled: the import yields projects and the count is accepted.
bool canConfirm(const ImportPreview &preview, const QString &count);

// "{N} 个项目 · {M} 张": N plain, M (every item's input count) with `locale`'s grouping.
QString summary(const ImportPreview &preview, const QLocale &locale = QLocale());
// "{n} 张" with `locale`'s grouping: one item's photos.
QString photoCount(int count, const QLocale &locale = QLocale());

// The type and the count are asked only when the import makes exactly one new project.
bool asksTypeAndCount(const ImportPreview &preview);
// The types the import offers after "按识别结果": every type but animal and plant, in declaration order.
const QList<ShootingType> &offeredTypes();
// "同一客人的多套造型": not for a looks import; for several locations or a folder that can be split.
bool offersLooks(const ImportPreview &preview);
// The split toggle's title ("按一级子文件夹分单" or "合为一个项目"); none when it is not offered.
std::optional<QString> splitTitle(const ImportPreview &preview);
// Some item is titled (the loose photos of a split, a looks project): the sheet asks to check them.
bool notesLooseFiles(const ImportPreview &preview);

} // namespace ImportChoices
