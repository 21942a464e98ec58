#pragma once

#include <QString>
#include <QtGlobal>

// Copying one original into a delivery so that its final name only ever holds a checked, complete
// copy: the bytes go to a temporary file "sv-tmp-<UUID>" beside the target, are flushed to the disk and
// checked, and only then move to the target's name, which a move never takes from an existing file.
// Every way out removes the temporary file, and after any failure the target is exactly as it was.
// Copies keep the source's modification date.
//
// Strict mode (`verifyHashes`) reads the source once, feeding the digest and the copy from the same
// blocks, then drops the copy's cached pages and digests it again, so that the check reads what reached
// the disk; the result is the digest text, 64 lower-case hexadecimal digits. Fast mode copies inside
// the kernel (copy_file_range, plain reads and writes where that is refused), reads no contents and
// checks the copy's byte size; the result is "size:" and the byte count.
//
// Failures: CullError "复制校验失败：<source name>。" (the copy's digest differs),
// "复制字节数校验失败：<source name>。" (the copy's size differs) and "导出位置已有其他内容：<target
// name>。" (an existing target that is not accepted); FileSystemError for every failure of the system
// (opening, reading, writing, flushing, moving), named by the file it concerns.
//
// Thread contract: stateless; any thread. Each block write goes through the hooks of
// delivery/CopySteps.h.
namespace Delivery {

// The digest text of a file's whole contents, read in 2 MiB blocks through one reused buffer.
QString sha256(const QString &file);

// Copies `source` to `target` (local paths; the target's folder exists). `expectedSize` is the size the
// copy must have (the caller's fresh reading of the source). With `allowExisting` a regular file (never
// a link) already at the target is accepted as the copy when it equals the source: by digest in strict
// mode, where it is left untouched; by size alone in fast mode, which reads no contents. Without it an
// existing target makes the final move fail with EEXIST.
QString copyVerified(
    const QString &source, const QString &target, qint64 expectedSize, bool allowExisting, bool verifyHashes);

// The same from a source the caller has opened for reading (it stays open and its offset unused) into
// the folder the caller holds open as `targetFolder`: `target` is the target's path as messages and the
// step hooks name it, its last component the name inside that folder. No link at that name is ever
// followed or replaced, and the temporary file is made beside it in the same open folder.
QString copyVerified(int source, const QString &sourceName, int targetFolder, const QString &target,
    qint64 expectedSize, bool allowExisting, bool verifyHashes);

} // namespace Delivery
