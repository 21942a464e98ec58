#include "sheets/Sheets.h"

// Each sheet registers its content here as it is built; none has one yet, so every review sheet still
// opens empty.
void installSheets(MainView &, RevealItem) { }
