#pragma once

#include "LibraryFixture.h"
#include "library/ProjectIntake.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <tuple>

// Folders of originals on disk, in a temporary folder, for import tests: small real JPEGs, a RAW + JPEG
// pair of one shot, links and plain files. Paths are relative to the tree's top, whose path is
// canonical (no link in it).
class IntakeTree {
public:
    IntakeTree();

    // A 16 × 16 JPEG at each path.
    void photos(const QStringList &relative);
    // A JPEG and a RAW file (a TIFF stand-in named .CR2) of the same shot: `stem` + ".JPG" and ".CR2".
    void rawPair(const QString &stem);
    void file(const QString &relative, const QByteArray &content = "text");
    void folder(const QString &relative);
    // A symbolic link at `relative` pointing to `target` (relative to the tree).
    void link(const QString &relative, const QString &target);

    QString path(const QString &relative = {}) const;
    // A folder's URL, ending in "/", as the import roots are written.
    QUrl folderUrl(const QString &relative = {}) const;
    // A file URL without a trailing "/", as a file manager hands over a chosen location.
    QUrl url(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QString m_top;
};

// The calls a progress callback received.
struct ProgressLog {
    using Calls = QList<std::tuple<int, int, QString>>;
    Calls calls;

    ProjectIntake::Progress callback()
    {
        return [this](int done, int total, const QString &current) {
            calls.append({ done, total, current });
        };
    }
};

QStringList inputPaths(const WeddingJob &job);

// Each test in an empty temporary data root, with a tree of originals. `run` prepares an import and
// checks that neither the tree nor the data root changed; `failure` gives the sentence of one that fails.
class IntakeTest : public LibraryTest {
protected:
    ProjectIntake::Prepared run(const QList<QUrl> &urls, bool split = false, bool looks = false,
        const QList<ProjectSummary> &existing = {},
        const ProjectIntake::Services &services = ProjectIntake::Services::standard());
    QString failure(const QList<QUrl> &urls, bool split = false, bool looks = false,
        const ProjectIntake::Services &services = ProjectIntake::Services::standard());

    IntakeTree tree;
    ProgressLog progress;
};
