#pragma once

class QWidget;

// The look the window's own sheets share: drawn on `panel` with `ink` text, their texts plain.

// Fills the sheet with `panel`; its texts default to `ink`.
void paintAsSheet(QWidget &sheet);
