/*
 * Pins the controller's outward state: what a new one shows, which properties it exposes and how
 * they announce changes, how the project lists follow the route, and when a technical refresh is
 * offered. Tests that need stored projects write them before building a Desk from the probe's
 * services, since the constructor reads the catalog. The string lists name the properties in
 * declaration order, and the metadata test holds them against the class's own meta object. No scan
 * is started here, so the checks follow their calls directly, without waiting.
 */
#include "DeskFixture.h"

#include "library/ProjectLibrary.h"
#include "workspace/Desk.h"

#include <QMetaProperty>
#include <QSignalSpy>

namespace {

// Order counts here: the metadata test joins this list with the two after it and compares the text
// with the properties as declared, so a new property goes in at its declared place. Each name here
// also needs a signal of its own, such as busyChanged for busy.
const QStringList notified = {
    "job",
    "rules",
    "selectedType",
    "route",
    "projects",
    "colorFilter",
    "minimumRating",
    "frameDirection",
    "frameRatio",
    "imageColor",
    "fileFormatFilter",
    "hideDeferredReviews",
    "reviewTier",
    "issueFilter",
    "lookFilter",
    "personFilter",
    "unassignedPeople",
    "importPreview",
    "runningProject",
    "scanningPreviews",
    "queuedCount",
    "queuePosition",
    "recursive",
    "busy",
    "done",
    "total",
    "current",
    "error",
    "syncNotice",
    "result",
    "lastAttempt",
    "editingRules",
    "photos",
    "proposals",
    "filter",
    "replacementNotice",
    "topic",
    "coverageIDs",
    "query",
};

// Read-only coverage of the applied job, which share one signal that ends every applied job.
const QStringList derived = {
    "moments",
    "sectionShortfalls",
    "unkeptPortraitGroups",
};

// The gallery's queries, which share one signal.
const QStringList gallery = {
    "facets",
    "galleryIDs",
    "statusIDs",
    "galleryKey",
    "themes",
    "recognizedTopics",
    "overCap",
};

// What only the controller writes; the window may write the rest (the draft settings, the gallery
// filters, the alert's error and the rescreen sheet's editing state).
const QStringList readOnly = {
    "job",
    "route",
    "projects",
    "importPreview",
    "runningProject",
    "scanningPreviews",
    "queuedCount",
    "queuePosition",
    "busy",
    "done",
    "total",
    "current",
    "syncNotice",
    "result",
    "lastAttempt",
    "photos",
    "proposals",
    "replacementNotice",
    "moments",
    "sectionShortfalls",
    "unkeptPortraitGroups",
};

TEST_F(DeskTest, NewControllerStartsHomeWithTheLibrarysProjects)
{
    WeddingJob first = scannedJob("a");
    WeddingJob second = scannedJob("b", 1, false);
    store({ first, second });

    // The jobs have to be stored by now, because the list is checked below without a refresh call.
    const Desk desk(probe.services());
    EXPECT_EQ(desk.route(), DeskRoute::home());
    EXPECT_FALSE(desk.job());
    EXPECT_EQ(desk.filter(), GalleryStatus::keep);
    EXPECT_TRUE(desk.recursive());
    EXPECT_EQ(desk.selectedType(), ShootingType::general);
    EXPECT_EQ(desk.rules(), Rules());
    EXPECT_EQ(desk.minimumRating(), 0);
    EXPECT_TRUE(desk.current().isEmpty());
    EXPECT_TRUE(desk.query().isEmpty());
    EXPECT_FALSE(desk.error());
    // Nothing has been edited yet, so no save is waiting and the save counter has not moved.
    EXPECT_FALSE(desk.pendingSave);
    EXPECT_EQ(desk.saveGeneration, 0u);
    EXPECT_TRUE(desk.backRoutes.isEmpty() && desk.forwardRoutes.isEmpty());
    EXPECT_EQ(desk.projects(), ProjectLibrary::projects());
    ASSERT_EQ(desk.projects().size(), 2);
    EXPECT_EQ(desk.projects()[0].id, first.id);
    // With no job open these questions answer false or nothing instead of failing, so callers may
    // ask them at any time.
    EXPECT_FALSE(desk.scanFinished());
    EXPECT_FALSE(desk.canRefreshTechnical());
    EXPECT_FALSE(desk.runningName());
}

TEST_F(DeskTest, UnreadableCatalogLeavesTheListEmptyWithAnError)
{
    // Broken before the constructor runs, so it is the controller's first read that fails. The
    // failure has to come out as error text, not as an exception.
    breakCatalog();
    const Desk desk(probe.services());
    EXPECT_TRUE(desk.projects().isEmpty());
    ASSERT_TRUE(desk.error());
    EXPECT_TRUE(desk.error()->startsWith(QStringLiteral("无法读取项目列表。\n")))
        << desk.error()->toStdString();
    // The prefix check alone would pass on the bare heading; this one demands some detail after
    // the line break.
    EXPECT_GT(desk.error()->size(), QStringLiteral("无法读取项目列表。\n").size());
}

// Works on the static meta object, so no Desk is built. The comparison is exact both ways: a
// missing, additional or reordered property fails it, as does a setter gained or lost.
TEST_F(DeskTest, NotifiedStateIsExactlyTheNotifyingProperties)
{
    const QMetaObject &meta = Desk::staticMetaObject;
    QStringList properties;
    QStringList setters;
    QStringList expectedSetters;
    // Starting at the offset skips what QObject itself declares, such as objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        properties.append(QString::fromLatin1(property.name()));
        EXPECT_TRUE(property.isReadable()) << property.name();
        // An assertion rather than an expectation, because the signal's name is read below and
        // means nothing for a property without one.
        ASSERT_TRUE(property.hasNotifySignal()) << property.name();
        const QString name = QString::fromLatin1(property.name());
        // For example, moments gives coverageChanged, themes gives galleryChanged and busy gives
        // busyChanged.
        const QByteArray signal = derived.contains(name) ? QByteArray("coverageChanged")
            : gallery.contains(name)                     ? QByteArray("galleryChanged")
                                                         : QByteArray(property.name()) + "Changed";
        EXPECT_EQ(property.notifySignal().name(), signal);
        if (property.isWritable())
            setters.append(QString::fromLatin1(property.name()));
        // A property is expected to be writable when neither list holds it: rules qualifies, route
        // is read-only, and facets is a gallery query.
        if (!readOnly.contains(name) && !gallery.contains(name))
            expectedSetters.append(QString::fromLatin1(property.name()));
    }
    // Joined into one text, so a failure prints both lists in full and a change of order counts as
    // a difference.
    EXPECT_EQ(properties.join(u' ').toStdString(), (notified + derived + gallery).join(u' ').toStdString());
    EXPECT_EQ(setters.join(u' ').toStdString(), expectedSetters.join(u' ').toStdString());
    // Each stored property has a signal of its own.
    QSet<QByteArray> signalNames;
    // Inherited signals are skipped in the same way as inherited properties, and the set counts a
    // name once even if the meta object lists it for several overloads.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalNames.insert(meta.method(i).name());
    }
    // The 39 names in the first list have a signal each, and coverageChanged makes 40.
    EXPECT_EQ(signalNames.size(), 40 + 1); // the gallery's one signal
    // The plain state is no property.
    for (const char *plain : { "pendingSave", "saveGeneration", "backRoutes", "statusByID", "recentEdits" })
        EXPECT_EQ(meta.indexOfProperty(plain), -1) << plain;
}

// Setters don't compare with the old value, so a listener that should react only to real changes
// has to compare for itself. The topic spy shows that setting one property doesn't announce
// another.
TEST_F(DeskTest, EveryAssignmentIsAnnouncedEvenOfAnEqualValue)
{
    Desk desk(probe.services());
    QSignalSpy query(&desk, &Desk::queryChanged);
    QSignalSpy error(&desk, &Desk::errorChanged);
    QSignalSpy other(&desk, &Desk::topicChanged);
    desk.setQuery(QStringLiteral("婚礼"));
    desk.setQuery(QStringLiteral("婚礼"));
    desk.setError(std::nullopt);
    EXPECT_EQ(query.count(), 2);
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(other.count(), 0);
    // Goes through the meta object by name, as a binding would; true means the property exists and
    // took the value.
    EXPECT_TRUE(desk.setProperty("minimumRating", 3));
    EXPECT_EQ(desk.minimumRating(), 3);
}

TEST_F(DeskTest, LibraryListsFollowTheRoutesType)
{
    // The last argument leaves a job unfinished, which is what puts it among the queued ones. The
    // portrait job keeps the default, so it is listed but not queued.
    WeddingJob wedding = scannedJob("w", 1, false);
    WeddingJob portrait = scannedJob("p");
    portrait.shootingType = ShootingType::portrait;
    WeddingJob portraitDraft = scannedJob("q", 1, false);
    portraitDraft.shootingType = ShootingType::portrait;
    store({ wedding, portrait, portraitDraft });

    Desk desk(probe.services());
    // Reduced to ids, so one comparison covers both membership and order.
    const auto ids = [](const QList<ProjectSummary> &rows) {
        QList<QUuid> ids;
        for (const ProjectSummary &row : rows)
            ids.append(row.id);
        return ids;
    };
    struct Case {
        DeskRoute route;
        QList<QUuid> listed;
        QList<QUuid> queued;
    };
    // Home and the plain library list all three. The portrait library drops the wedding, leaving
    // two rows of which only the draft is queued, and the child library matches nothing.
    const QList<Case> cases = {
        { DeskRoute::home(), { wedding.id, portrait.id, portraitDraft.id },
            { wedding.id, portraitDraft.id } },
        { DeskRoute::library(), { wedding.id, portrait.id, portraitDraft.id },
            { wedding.id, portraitDraft.id } },
        { DeskRoute::library(ShootingType::portrait), { portrait.id, portraitDraft.id },
            { portraitDraft.id } },
        { DeskRoute::library(ShootingType::child), {}, {} },
    };
    for (const Case &c : cases) {
        desk.navigate(c.route);
        EXPECT_EQ(ids(desk.libraryProjects()), c.listed);
        EXPECT_EQ(ids(desk.queuedProjects()), c.queued);
    }
    // A project page carries no type to filter by, so the list is the full one again. Going there
    // also opens the job, which is why scanFinished now answers true.
    desk.navigate(DeskRoute::projectPage(portrait.id));
    EXPECT_EQ(ids(desk.libraryProjects()), ids(desk.projects()));
    EXPECT_TRUE(desk.scanFinished());
}

TEST_F(DeskTest, SummaryOfAChangedJobMovesToTheFront)
{
    WeddingJob a = scannedJob("a");
    WeddingJob b = scannedJob("b");
    store({ a, b });
    Desk desk(probe.services());

    QSignalSpy projects(&desk, &Desk::projectsChanged);
    // b starts in row 1. Its row is moved rather than added a second time, so the size stays 2.
    desk.updateProjectSummary(edited(b, 4));
    ASSERT_EQ(desk.projects().size(), 2);
    EXPECT_EQ(desk.projects()[0].id, b.id);
    EXPECT_EQ(desk.projects()[1].id, a.id);

    // This job is never stored, so its row can only come from the job passed in. The list becomes
    // c, b, a.
    const WeddingJob unknown = scannedJob("c");
    desk.updateProjectSummary(unknown);
    ASSERT_EQ(desk.projects().size(), 3);
    EXPECT_EQ(desk.projects()[0].id, unknown.id);
    // Two calls, two signals: moving and inserting each announce the list once.
    EXPECT_EQ(projects.count(), 2);
}

TEST_F(DeskTest, TechnicalRefreshIsJudgedByTheDraftSettings)
{
    struct Case {
        const char *name;
        std::function<void(WeddingJob &)> change;
        ShootingType draftType;
        bool expected;
    };
    // Each row makes one change to a job that otherwise needs no refresh under a wedding draft, so
    // the expected answer hangs on that change. The row without photos shows that a portrait draft
    // can ask for a refresh even when there is no photo to look at.
    const QList<Case> cases = {
        { "up to date", [](WeddingJob &) {}, ShootingType::wedding, false },
        { "older topics", [](WeddingJob &job) { job.photos[1].topicRevision = 9; }, ShootingType::wedding,
            true },
        { "no topic revision", [](WeddingJob &job) { job.photos[0].topicRevision.reset(); },
            ShootingType::wedding, true },
        { "no technical evidence", [](WeddingJob &job) { job.photos[0].technical.reset(); },
            ShootingType::wedding, true },
        { "unreadable photos are skipped",
            [](WeddingJob &job) {
                // All photos have to be unreadable: a single readable one with another revision is
                // enough for a refresh, as the row that changes only photos[1] shows.
                for (Photo &photo : job.photos) {
                    photo.topicRevision = 9;
                    photo.error = QStringLiteral("无法读取");
                }
            },
            ShootingType::wedding, false },
        { "portrait draft without framing test",
            [](WeddingJob &job) { job.peopleGroups = QList<PeopleGroup>(); }, ShootingType::portrait, true },
        { "portrait draft, framing tested",
            [](WeddingJob &job) {
                // An empty list is still a list: the groups count as present, which leaves the
                // framing check of each photo to decide.
                job.peopleGroups = QList<PeopleGroup>();
                for (Photo &photo : job.photos)
                    photo.portraitFramingChecked = true;
            },
            ShootingType::portrait, false },
        { "portrait draft without people groups, no photos", [](WeddingJob &job) { job.photos.clear(); },
            ShootingType::portrait, true },
        { "portrait job, wedding draft", [](WeddingJob &job) { job.shootingType = ShootingType::portrait; },
            ShootingType::wedding, false },
    };
    for (const Case &c : cases) {
        WeddingJob job = scannedJob("a");
        c.change(job);
        // A new controller for each row, so nothing carries over from the one before.
        Desk desk(probe.services());
        desk.load(job, true);
        // Set once the job is open, so draft and job may disagree. In the last row a portrait job
        // under a wedding draft needs no refresh: the draft decides.
        desk.setSelectedType(c.draftType);
        EXPECT_EQ(desk.canRefreshTechnical(), c.expected) << c.name;
    }
}

} // namespace
