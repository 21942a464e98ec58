/*
 * Wires the view's work area to the pages and sheets by handing it one factory per `PageKind` and
 * per sheet, plus one for the topic editor. Each lambda receives the `MainView` it builds for as
 * its argument, and keeps its own copies of `reveal`, `gallery` or `studio`, so the factories stay
 * usable after `installPages` returns.
 */
#include "pages/Pages.h"

#include "gallery/RenameSheet.h"
#include "gallery/TagEditor.h"
#include "imaging/PreviewCache.h"
#include "pages/HomePage.h"
#include "pages/ImportReview.h"
#include "pages/LibraryPage.h"
#include "pages/ProgressPage.h"
#include "pages/SetupPage.h"
#include "shell/MainView.h"
#include "shell/SheetHost.h"
#include "shell/WorkArea.h"

void installPages(MainView &view, RevealItem reveal, GalleryPaneFactory gallery, PublishStudioFactory studio)
{
    view.workArea().setPageFactory(
        PageKind::home, [reveal, studio](MainView &window) { return new HomePage(window, reveal, studio); });
    view.workArea().setPageFactory(
        PageKind::library, [reveal](MainView &view) { return new LibraryPage(view, reveal); });
    view.workArea().setPageFactory(PageKind::progress,
        [](MainView &view) { return new ProgressPage(view.desk(), PreviewCache::shared()); });
    view.workArea().setPageFactory(
        PageKind::setup, [reveal](MainView &view) { return new SetupPage(view, reveal); });
    view.workArea().setPageFactory(PageKind::review,
        [reveal, gallery](MainView &view) { return new ReviewPage(view, reveal, gallery); });
    view.workArea().setSheetFactory(Sheet::importReview, importSheet);
    // Dereferences `renamingPhoto()` without a check, so the photo to rename has to be set before
    // this sheet is made.
    view.workArea().setSheetFactory(
        Sheet::rename, [](MainView &view) { return new RenameSheet(*view.renamingPhoto(), view.desk()); });
    view.workArea().sheetHost().setTopicEditorFactory(
        [](MainView &, const TagSession &session, TagEditor::Apply apply) {
            return new TagEditor(session, std::move(apply));
        });
}
