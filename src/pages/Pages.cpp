#include "pages/Pages.h"

#include "shell/MainView.h"

void installPages(MainView &, RevealItem) { }
