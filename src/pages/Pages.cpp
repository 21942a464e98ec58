#include "pages/Pages.h"

#include "pages/HomePage.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"

void installPages(MainView &view)
{
    view.workArea().setPageFactory(PageKind::home, [](MainView &window) { return new HomePage(window); });
}
