#pragma once

#include "model/EnumText.h"

// The proposal engine's verdict for one photo. "待复核" is also a GalleryStatus text.
enum class ProposalState {
    keep,
    alternate,
    technical,
    review,
};

template <> struct EnumTable<ProposalState> {
    static constexpr EnumEntry<ProposalState> entries[] = {
        { ProposalState::keep, "建议保留" },
        { ProposalState::alternate, "相似备选" },
        { ProposalState::technical, "技术问题" },
        { ProposalState::review, "待复核" },
    };
};
