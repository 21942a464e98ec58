#pragma once

#include "shell/Presentations.h"

#include <QDialog>

#include <optional>

// The sheet that announces a newer version: the versions, the release notes when there are any, and a
// button to the download when the link is trusted (`ServerURL`), else a hint where to get it. Without an
// update it is an empty sheet. Server texts show as plain text.
//
// Thread contract: main thread.
class AppUpdateSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 480;

    explicit AppUpdateSheet(const std::optional<AppUpdateInfo> &info, QWidget *parent = nullptr);
};
