#include "delivery/XMPLabelPreset.h"

#include <iterator>

namespace XMPLabelPresets {

namespace {

// Rows in the order of FinderColor, columns in the order of XMPLabelPreset; nullptr: no label.
constexpr const char *labels[][3] = {
    { "选择", "Select", "Red" },
    { "第二", "Second", "Orange" },
    { "第二", "Second", "Yellow" },
    { "批准", "Approved", "Green" },
    { "审阅", "Review", "Blue" },
    { "待办", "To Do", "Purple" },
    { nullptr, nullptr, "Gray" },
};
static_assert(std::size(labels) == std::size(EnumTable<FinderColor>::entries));
static_assert(std::size(labels[0]) == std::size(EnumTable<XMPLabelPreset>::entries));

} // namespace

std::optional<QString> label(XMPLabelPreset preset, FinderColor color)
{
    const char *text = labels[static_cast<size_t>(color)][static_cast<size_t>(preset)];
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace XMPLabelPresets
