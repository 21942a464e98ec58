/*
 * Checks the state a MainView holds and how it reacts to its Desk: the starting values, signals
 * sent only on a real change, guide flags kept in the user settings file, and the Desk changes
 * that empty the photo selection. A test builds its own view from the fixture's delegate and
 * services, drives it through setters or through view.desk(), then reads getters or counts
 * signals. The selection has three parts (marked set, anchor, cursor), which the fixture's helpers
 * fill and judge together.
 */
#include "ShellFixture.h"

#include "imaging/GalleryViewport.h"
#include "model/UserSettings.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QSettings>
#include <QSignalSpy>

#include <functional>

namespace {

class MainViewTest : public ShellTest {
protected:
    // The anchor and cursor are different photos and both are marked, so a reset that forgets one
    // of the three parts leaves something for cleared() to find.
    void select(MainView &view)
    {
        view.setMarked({ QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG") });
        view.setSelectionAnchor(QStringLiteral("IMG_0001.JPG"));
        view.setSelectionCursor(QStringLiteral("IMG_0002.JPG"));
    }
    // Looks at the number of marks and the presence of both ends, not at the names. After a
    // partial reset this and cleared() are both false, so a check on either one fails.
    static bool selected(const MainView &view)
    {
        return view.marked().size() == 2 && view.selectionAnchor() && view.selectionCursor();
    }
    static bool cleared(const MainView &view)
    {
        return view.marked().isEmpty() && !view.selectionAnchor() && !view.selectionCursor();
    }

    // Given to the views that the tests build. As a fixture member it outlives them, because they
    // are locals of the test body.
    FolderOpenDelegate folders;
};

TEST_F(MainViewTest, StartsFromTheInitialValues)
{
    MainView view(folders, probe.services());
    EXPECT_EQ(view.desk().route(), DeskRoute::home());
    // Two calls must give the address of one object, so callers may hold on to the viewport
    // instead of asking again.
    EXPECT_EQ(&view.galleryViewport(), &view.galleryViewport());
    // Qt deletes children with their parent, so the desk and the viewport go when the view does.
    EXPECT_EQ(view.desk().parent(), &view);
    EXPECT_EQ(view.galleryViewport().parent(), &view);
    EXPECT_FALSE(view.dropping());
    EXPECT_FALSE(view.zoomPhoto());
    EXPECT_FALSE(view.guidePage());
    EXPECT_FALSE(view.showShortcutList());
    EXPECT_TRUE(view.showSidebar());
    EXPECT_FALSE(view.importType());
    EXPECT_EQ(view.importCount(), QString());
    EXPECT_FALSE(view.galleryScrollTarget());
    EXPECT_FALSE(view.sawHomeGuide());
    EXPECT_FALSE(view.sawProjectGuide());
    EXPECT_FALSE(view.searchFocused());
    EXPECT_FALSE(view.comparison());
    EXPECT_FALSE(view.retainedCheck());
    EXPECT_FALSE(view.topicEdit());
    EXPECT_FALSE(view.fillRequest());
    EXPECT_FALSE(view.showingChanges());
    EXPECT_FALSE(view.showingTimeline());
    EXPECT_FALSE(view.renamingPhoto());
    EXPECT_EQ(view.thumbnailWidth(), 230);
    EXPECT_EQ(view.burstThumbnailWidth(), 170);
    EXPECT_FALSE(view.selectionAnchor());
    EXPECT_FALSE(view.selectionCursor());
    EXPECT_TRUE(view.marked().isEmpty());
    EXPECT_FALSE(view.quickInspectPhoto());
    EXPECT_FALSE(view.batchNotice());
    EXPECT_FALSE(view.exportRequest());
    EXPECT_FALSE(view.showingSyncXMP());
    EXPECT_FALSE(view.projectPendingDelete());
    EXPECT_FALSE(view.showingFeedback());
    EXPECT_FALSE(view.availableUpdate());
    EXPECT_FALSE(view.showingUpdateSheet());
}

TEST_F(MainViewTest, ChangeSignalsOnRealChangesOnly)
{
    MainView view(folders, probe.services());
    QSignalSpy width(&view, &MainView::thumbnailWidthChanged);
    QSignalSpy request(&view, &MainView::fillRequestChanged);
    // 230 is the starting width, so this sends nothing. The step to 260 signals and its repeat
    // does not, which makes one signal in all.
    view.setThumbnailWidth(230);
    view.setThumbnailWidth(260);
    view.setThumbnailWidth(260);
    const FillRequest fill { QUuid::createUuid(), std::nullopt, 3 };
    // Setting the request signals, the equal request that follows is silent, and clearing it
    // signals again: two signals.
    view.setFillRequest(fill);
    view.setFillRequest(fill);
    view.setFillRequest(std::nullopt);
    EXPECT_EQ(width.size(), 1);
    EXPECT_EQ(request.size(), 2);
}

TEST_F(MainViewTest, GuideFlagsAreStoredSettings)
{
    {
        // This view lives only inside the block, so the checks below find its flag in the file and
        // not in a live view.
        MainView view(folders, probe.services());
        QSignalSpy changed(&view, &MainView::sawHomeGuideChanged);
        view.setSawHomeGuide(true);
        view.setSawHomeGuide(true);
        EXPECT_EQ(changed.size(), 1);
    }
    EXPECT_TRUE(userSettingsFile().startsWith(config()));
    // Reading the file through a separate QSettings tests the stored key itself, not the getter of
    // the view that wrote it.
    QSettings settings(userSettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("sorvaniSawHomeGuide")), QVariant(true));
    // The flag nobody set must have no key at all, not a stored false.
    EXPECT_FALSE(settings.contains(QStringLiteral("sorvaniSawProjectGuide")));
    settings.setValue(QStringLiteral("sorvaniSawProjectGuide"), true);
    // Writes the key set by hand to the file before the next view is built, so that view must
    // start with both flags set.
    settings.sync();

    MainView again(folders, probe.services());
    EXPECT_TRUE(again.sawHomeGuide());
    EXPECT_TRUE(again.sawProjectGuide());
}

// Each watched filter: a value sent again keeps the selection, a new value empties it.
TEST_F(MainViewTest, WatchedFiltersResetTheSelectionOnRealChanges)
{
    // resend repeats the value the desk starts with and change sets a different one; name labels a
    // failure in the trace.
    struct Row {
        const char *name;
        std::function<void(Desk &)> resend;
        std::function<void(Desk &)> change;
    };
    // The resend values must equal the desk's starting values (keep, no value, 0, false or an
    // empty query), or the first check of a row would see a real change. The person id is made
    // once, in the capture, so that calling change twice sends the same id.
    const Row rows[] = {
        { "filter", [](Desk &d) { d.setFilter(GalleryStatus::keep); },
            [](Desk &d) { d.setFilter(GalleryStatus::exclude); } },
        { "topic", [](Desk &d) { d.setTopic(std::nullopt); }, [](Desk &d) { d.setTopic(Topic::couple); } },
        { "colorFilter", [](Desk &d) { d.setColorFilter(std::nullopt); },
            [](Desk &d) { d.setColorFilter(FinderColor::red); } },
        { "minimumRating", [](Desk &d) { d.setMinimumRating(0); }, [](Desk &d) { d.setMinimumRating(3); } },
        { "frameDirection", [](Desk &d) { d.setFrameDirection(std::nullopt); },
            [](Desk &d) { d.setFrameDirection(FrameDirection::portrait); } },
        { "frameRatio", [](Desk &d) { d.setFrameRatio(std::nullopt); },
            [](Desk &d) { d.setFrameRatio(FrameRatio::threeTwo); } },
        { "imageColor", [](Desk &d) { d.setImageColor(std::nullopt); },
            [](Desk &d) { d.setImageColor(PhotoColor::monochrome); } },
        { "fileFormatFilter", [](Desk &d) { d.setFileFormatFilter(std::nullopt); },
            [](Desk &d) { d.setFileFormatFilter(QStringLiteral("CR3")); } },
        { "issueFilter", [](Desk &d) { d.setIssueFilter(std::nullopt); },
            [](Desk &d) { d.setIssueFilter(TechnicalIssue::focus); } },
        { "coverageIDs", [](Desk &d) { d.setCoverageIDs(std::nullopt); },
            [](Desk &d) { d.setCoverageIDs(QSet<QString> { QStringLiteral("IMG_0001.JPG") }); } },
        { "lookFilter", [](Desk &d) { d.setLookFilter(std::nullopt); },
            [](Desk &d) { d.setLookFilter(QStringLiteral("白纱")); } },
        { "personFilter", [](Desk &d) { d.setPersonFilter(std::nullopt); },
            [person = QUuid::createUuid()](Desk &d) { d.setPersonFilter(person); } },
        { "unassignedPeople", [](Desk &d) { d.setUnassignedPeople(false); },
            [](Desk &d) { d.setUnassignedPeople(true); } },
        { "query", [](Desk &d) { d.setQuery(QString()); }, [](Desk &d) { d.setQuery(QStringLiteral("3")); } },
    };
    MainView view(folders, probe.services());
    view.show();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Filled anew for each row, because the row before ended on a real change that emptied the
        // selection.
        select(view);
        row.resend(view.desk());
        EXPECT_TRUE(selected(view));
        // The scroll target is set before the change and must survive it, since it is not part of
        // the selection.
        view.setGalleryScrollTarget(QStringLiteral("IMG_0002.JPG"));
        row.change(view.desk());
        EXPECT_TRUE(cleared(view));
        EXPECT_EQ(view.galleryScrollTarget(), QStringLiteral("IMG_0002.JPG"));
        // The filter already has its changed value here, so the second change is a repeat and must
        // leave the new selection alone.
        select(view);
        row.change(view.desk());
        EXPECT_TRUE(selected(view));
        row.resend(view.desk()); // back to the start for the next row
    }
}

TEST_F(MainViewTest, OtherChangesKeepTheSelection)
{
    MainView view(folders, probe.services());
    // Selected before the view is shown, so showing it must not empty the selection either.
    select(view);
    view.show();
    view.desk().setReviewTier(ReviewTier::compare);
    view.desk().setHideDeferredReviews(true);
    view.setThumbnailWidth(300);
    view.setShowShortcutList(true);
    EXPECT_TRUE(selected(view));
}

TEST_F(MainViewTest, AnotherProjectClosesTheCheckAndTheSelection)
{
    const WeddingJob first = scannedJob(QStringLiteral("a"));
    const WeddingJob second = scannedJob(QStringLiteral("b"));
    store({ first, second });
    MainView view(folders, probe.services());
    const RetainedCheckRequest check { QUuid::createUuid(), first.id, {} };

    view.desk().navigate(DeskRoute::projectPage(first.id));
    // Selected only after the project is open, because moving to another project empties the
    // selection.
    select(view);
    view.setRetainedCheck(check);
    view.desk().load(*view.desk().job(), true); // the same job applied again
    EXPECT_TRUE(selected(view));
    EXPECT_EQ(view.retainedCheck(), check);

    // The connections are made after the reload, so the list records the navigation alone.
    // Comparing the whole list fixes the order, check before marks, and also fails if either
    // signal comes twice.
    QList<QString> order;
    QObject::connect(&view, &MainView::retainedCheckChanged, [&] { order.append(QStringLiteral("check")); });
    QObject::connect(&view, &MainView::markedChanged, [&] { order.append(QStringLiteral("marked")); });
    view.desk().navigate(DeskRoute::projectPage(second.id));
    EXPECT_TRUE(cleared(view));
    EXPECT_FALSE(view.retainedCheck());
    EXPECT_EQ(order, QList<QString>({ QStringLiteral("check"), QStringLiteral("marked") }));
}

} // namespace
