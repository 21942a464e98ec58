#pragma once

#include <QUrl>

#include <functional>

// Showing a file or folder to the photographer in the desktop's file manager, selected in its parent
// folder. Views take the action as a value, handed down from where the window's pages are installed, so
// that tests can record what would be shown.
using RevealItem = std::function<void(const QUrl &item)>;
