#pragma once

#include <QString>

#include <optional>

struct Photo;
struct WeddingJob;

// The names a photo goes by and the folder it sits in. Paths are photo ids and original paths
// ("/"-separated, relative to the job's root; model/FilePath.h splits them). A new name is a stem only:
// the photographer renames the stem and every file of the photo keeps its own extension and folder.
// Pure functions over values; any thread may call them on its own copies.

// The original's file name, the last component of its path ("DSC_1.NEF").
QString filename(const Photo &photo);

// The stem the photo is delivered under: the photographer's new stem, else the file name without its
// extension.
QString fileStem(const WeddingJob &job, const Photo &photo);

// The name shown for the photo: the new stem with the original's extension ("Bride.NEF"), or the file
// name when it was not renamed.
QString displayName(const WeddingJob &job, const Photo &photo);

// The relative path a file of the photo is written to on delivery: `originalPath` (another file of the
// photo, such as its RAW + JPEG companion) or else the photo's own path, with the new stem put in place
// of the file's stem, in the file's folder and with the file's extension ("sub/DSC_1.JPG" ->
// "sub/Bride.JPG"). Unchanged when the photo was not renamed. Throws CullError "照片名称无效：DSC_1.NEF"
// (the photo's file name) when the stored stem is not a valid one.
QString exportPath(
    const WeddingJob &job, const Photo &photo, const std::optional<QString> &originalPath = std::nullopt);

// Whether a text can be a file stem: not empty, at most 240 bytes in UTF-8, not starting with ".", and
// without "/", ":", a backslash or any control or format character (tabs and line breaks included).
// Tested exactly as given, without trimming.
bool isValidNameStem(const QString &stem);

// Why a delivered file named with this stem (and an extension after it) would be refused on a memory
// card formatted exFAT or by Windows reading it, or none. exFAT forbids `* ? < > | "` (and the ":", "\"
// and control characters isValidNameStem already refuses); Windows opens the devices CON, PRN, AUX,
// NUL, COM1-9 and LPT1-9 (and COM and LPT with a superscript 1-3) in place of a file whose name is one
// of them, in any letter case, whatever follows its first dot ("nul.tar.gz") and with spaces before that
// dot. A trailing dot or space is harmless here: the extension always follows the stem.
std::optional<QString> deliveryNameRefusal(const QString &stem);

// The look folder the photo belongs to: the first of the job's look folders that is a whole leading
// folder of the id ("Look10/a.jpg" is in Look10, not in Look1); none without a match.
std::optional<QString> look(const WeddingJob &job, const QString &id);
