#include "sheets/Sheets.h"

// Each sheet registers its content here as it is built; none has one yet, so every review sheet still
// opens as an unfinished sheet.
void installSheets(MainView &, RevealItem) { }
