#pragma once

#include "PageFixture.h"

#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QList>
#include <QUrl>

// A page test whose imports run the program's own preparation over folders of real small JPEGs that the
// test makes.
class ImportPageTest : public PageTest {
protected:
    // A folder of `count` small JPEGs named <folder>_0001.jpg ... under the test's source folder (nested
    // names make nested folders); its URL.
    QUrl photos(const QString &name, int count);
    // Imports and waits until the preview (or the failure) is published.
    void install(const QList<QUrl> &urls, bool split = false);
    // Imports a folder, confirms it and waits until its project is open.
    void openImported(const QUrl &folder);
};
