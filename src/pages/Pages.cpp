#include "pages/Pages.h"

#include "pages/SetupPage.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"

void installPages(MainView &view)
{
    view.workArea().setPageFactory(PageKind::setup, [](MainView &view) { return new SetupPage(view); });
}
