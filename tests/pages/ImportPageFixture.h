#pragma once

#include "QueueFixture.h"

#include "shell/FolderOpenDelegate.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QStringList>
#include <QUrl>

#include <memory>

// A window on an empty data root whose imports run the program's own preparation over folders of real
// small JPEGs the test makes, and whose scans read through the scripted read.
class ImportPageTest : public QueueTest {
protected:
    void SetUp() override;

    // A folder of `count` small JPEGs named <folder>_0001.jpg ... under the test's source folder (nested
    // names make nested folders); its URL.
    QUrl photos(const QString &name, int count);
    // Imports and waits until the preview (or the failure) is published.
    void install(const QList<QUrl> &urls, bool split = false);
    // Imports a folder, confirms it and waits until its project is open.
    void openImported(const QUrl &folder);

    Desk &desk() const { return view->desk(); }

    FolderOpenDelegate folders;
    std::unique_ptr<MainView> view;
};
