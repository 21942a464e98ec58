/*
 * Turns picked or dropped locations into draft projects in two stages. install reads the locations
 * on a pool thread and posts the outcome back to the desk, where finishInstall publishes it as a
 * preview; confirmImport later hands the previewed drafts to the project library. m_busy spans the
 * first stage: it is set before the worker starts, turns away a second import, and is cleared by
 * finishInstall on success and failure alike.
 */
#include "workspace/Desk.h"

#include "library/ProjectLibrary.h"
#include "workspace/DeskReturn.h"
#include "workspace/ErrorDescription.h"
#include "workspace/RulesPreset.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// Every new draft gets the preset of its own type, or, when the photographer chose a scene for the
// import, that scene as its type, suggestion and preset.
void applyPresets(ProjectIntake::Prepared &prepared, std::optional<ShootingType> presetType)
{
    for (WeddingJob &job : prepared.projects) {
        if (!presetType) {
            // A draft without a type borrows the wedding rules, but its shootingType stays empty.
            job.rules = rulesPreset(job.shootingType.value_or(ShootingType::wedding));
            continue;
        }
        job.shootingType = *presetType;
        job.typeSuggestion = TypeSuggestion { *presetType, QStringLiteral("按所选场景快速预设导入") };
        job.rules = rulesPreset(*presetType);
    }
}

// A requested split counts as splittable without looking at the disk. Otherwise there must be
// exactly one location with at least one subfolder. A failed folder listing answers false, so it
// cannot turn an already prepared import into a failed one.
bool canSplit(const QList<QUrl> &urls, bool splitParent)
{
    if (splitParent)
        return true;
    if (urls.size() != 1)
        return false;
    try {
        return !ProjectIntake::subfolders(urls.front()).isEmpty();
    } catch (...) {
        return false;
    }
}

} // namespace

void Desk::install(
    const QList<QUrl> &urls, bool splitParent, bool portraitLooks, std::optional<ShootingType> presetType)
{
    if (m_busy)
        return;
    // Must come before m_busy is set: leaveDraft returns at once while the desk is busy, and the
    // open draft's edits would not be stored.
    if (!tryLeaveDraft())
        return;
    // Taken after the draft is stored. The worker and finishInstall both get this one snapshot, so
    // ids are matched and shown against the same list.
    const QList<ProjectSummary> existing = m_projects;
    if (!presetType && m_route.kind == DeskRoute::Kind::library)
        presetType = m_route.libraryType;
    // The looks flow makes one portrait client whatever scene was chosen.
    if (portraitLooks)
        presetType.reset();
    {
        const Batch batch(*this);
        assign(m_busy, std::optional(BusyWork::importPreparation), &Desk::busyChanged);
        assign(m_done, 0, &Desk::doneChanged);
        assign(m_total, 0, &Desk::totalChanged);
        assign(m_current, QStringLiteral("正在读取导入位置"), &Desk::currentChanged);
    }
    (void)QtConcurrent::run([urls, splitParent, portraitLooks, existing, presetType,
                                intake = m_services.intake, back = DeskReturn(this)] {
        // From here on the code runs off the desk's thread: it uses the captured copies and
        // reaches the desk only through back.post.
        std::optional<ProjectIntake::Prepared> prepared;
        bool split = false;
        std::exception_ptr failure;
        try {
            prepared = ProjectIntake::prepare(
                urls, splitParent, portraitLooks, existing,
                [back](int done, int total, const QString &current) {
                    // Captured by value, because `current` is a reference and the posted call may
                    // run after this one has returned.
                    back.post([=](Desk &desk) { desk.report(done, total, current); });
                },
                intake);
            applyPresets(*prepared, presetType);
            split = canSplit(urls, splitParent);
        } catch (...) {
            // The future is discarded, so an exception leaving the lambda would go unnoticed and
            // m_busy would stay set. It travels to finishInstall as a value instead.
            failure = std::current_exception();
        }
        back.post([=](Desk &desk) {
            desk.finishInstall(urls, splitParent, portraitLooks, existing, prepared, split, failure);
        });
    });
}

bool Desk::tryLeaveDraft()
{
    try {
        leaveDraft();
        return true;
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
}

void Desk::finishInstall(const QList<QUrl> &urls, bool splitParent, bool portraitLooks,
    const QList<ProjectSummary> &existing, const std::optional<ProjectIntake::Prepared> &prepared,
    bool canSplit, const std::exception_ptr &failure)
{
    const Batch batch(*this);
    // Checked before `prepared` is dereferenced: after a failure it may be empty, or filled
    // without its presets.
    if (failure) {
        assign(m_busy, std::nullopt, &Desk::busyChanged);
        setError(errorDescription(failure));
        return;
    }
    QHash<QUuid, ProjectSummary> rows;
    for (const ProjectSummary &row : existing)
        rows.insert(row.id, row);
    // Inserted after the existing rows, so a prepared draft replaces a stored row with the same
    // id.
    for (const WeddingJob &job : prepared->projects)
        rows.insert(job.id, ProjectSummary::of(job));
    assign(m_busy, std::nullopt, &Desk::busyChanged);

    ImportPreview preview;
    preview.urls = urls;
    preview.splitParent = splitParent;
    preview.portraitLooks = portraitLooks;
    preview.prepared = *prepared;
    preview.canSplit = canSplit;
    // The ids set the order of the preview. With ids A, B, C, where A is stored, B is prepared and
    // C is in neither list, the items are A and B.
    for (const QUuid &id : prepared->ids) {
        if (const auto row = rows.constFind(id); row != rows.cend())
            preview.items.append(*row);
    }
    assign(m_importPreview, std::move(preview), &Desk::importPreviewChanged);
}

void Desk::report(int done, int total, const QString &current)
{
    // A report that arrives after the work has ended must not overwrite the progress values.
    if (!m_busy)
        return;
    const Batch batch(*this);
    assign(m_done, done, &Desk::doneChanged);
    assign(m_total, total, &Desk::totalChanged);
    assign(m_current, current, &Desk::currentChanged);
}

void Desk::confirmImport(
    const ImportPreview &published, std::optional<ShootingType> type, std::optional<int> count)
{
    // Only the preview now published can be confirmed; a stale one, or a second confirmation after
    // the first cleared it, does nothing.
    if (!m_importPreview || m_importPreview->id != published.id || m_busy)
        return;
    // A copy: the caller may hand in the published preview itself, which is cleared below.
    const ImportPreview preview = published;
    QList<WeddingJob> jobs = preview.prepared.projects;
    // The type and count chosen in the preview apply only when there is a single draft and a
    // single row; with several, each draft keeps its own preset.
    if (jobs.size() == 1 && preview.items.size() == 1) {
        if (type)
            jobs.front().shootingType = *type;
        // A count of 300 switches the draft to a target of 300 photos; zero or less leaves the
        // preset's quantity alone.
        if (count && *count > 0) {
            jobs.front().rules.quantity = QuantityMode::target;
            jobs.front().rules.count = *count;
        }
    }
    // Storing comes before clearing, so a failure leaves the preview published and it can be
    // confirmed again.
    try {
        ProjectLibrary::importProjects(jobs);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    clearImportPreview();
    refreshProjects();
    // A split import opens the library even when it yielded one project.
    if (!preview.splitParent && preview.items.size() == 1)
        navigate(DeskRoute::projectPage(preview.items.front().id));
    else
        navigate(DeskRoute::library());
}

void Desk::combineLooks(const ImportPreview &preview)
{
    if (m_busy)
        return;
    const QList<QUrl> urls = preview.urls; // `preview` may be the published one, cleared next
    clearImportPreview();
    install(urls, false, true);
}

void Desk::importDropped(const QList<QUrl> &dropped)
{
    QList<QUrl> files;
    for (const QUrl &url : dropped) {
        if (url.isLocalFile())
            files.append(url);
    }
    install(files, false, false);
}
