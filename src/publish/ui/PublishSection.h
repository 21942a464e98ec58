#pragma once

#include <QString>

class QWidget;

// The heading row of a section of the studio's settings column: the title in the subheadline font,
// semibold, and, when given, a trailing note in the caption font and `muted` after it.
QWidget *sectionTitle(const QString &title, const QString &trailing = {});

// A row of the settings column: `growing` taking the width `trailing` leaves, `spacing` apart.
QWidget *trailingRow(QWidget *growing, QWidget *trailing, int spacing);
