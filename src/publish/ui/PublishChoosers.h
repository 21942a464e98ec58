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

} // namespace PublishChoosers
