#pragma once

#include "shell/FolderPanel.h"

// What the publishing studio asks the folder chooser (`FolderPanel`) for.
//
// Thread contract: pure; any thread.
namespace PublishChoosers {

// Folders of finished pictures: several at once, "加入发布台".
FolderPanel::Request folders();

// Picture files: several at once, "加入发布台", one filter "图片" listing JPEG, PNG, HEIC and TIFF first,
// then every other kind of image (the studio drops those it can't publish).
FolderPanel::Request pictures();

// The output folder: one folder, new folders allowed, "选为输出目录".
FolderPanel::Request outputFolder();

// The watermark's logo: one picture file, "选择 Logo", PNG offered first, then every picture the program
// reads.
FolderPanel::Request logo();

} // namespace PublishChoosers
