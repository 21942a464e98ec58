#pragma once

#include "model/EnumText.h"

// The long operations `Desk` runs, one at a time. The operation decides what the progress views offer
// (the scan's pause, the refresh's cancel, the exports' cancel and file count); its text is the busy
// text the views show as their title, for display only and never compared.
enum class BusyWork {
    importPreparation, // an import read and its shooting types recognised
    scan, // the scan queue
    technicalRefresh, // the technical re-check of a rescreen
    fastExport, // a delivery copied without hashing
    verifiedExport, // a delivery copied and verified with hashes
    metadataSync, // ratings and labels written as XMP beside the originals
};

template <> struct EnumTable<BusyWork> {
    static constexpr EnumEntry<BusyWork> entries[] = {
        { BusyWork::importPreparation, "识别拍摄类型" },
        { BusyWork::scan, "扫描底片" },
        { BusyWork::technicalRefresh, "更新主题与技术识别" },
        { BusyWork::fastExport, "极速导出原片" },
        { BusyWork::verifiedExport, "复制并校验原片" },
        { BusyWork::metadataSync, "同步标准 XMP 到 Br / LR" },
    };
};
