/*
 * Picks a default label preset from the names found in the applications folder and the first
 * interface language, then lets a remembered choice replace it. Detection runs in either case,
 * because its summary text is shown with the remembered preset too. The environment is passed in,
 * so the result depends on the given folder and languages rather than on fixed ones.
 */
#include "delivery/AdobeDetection.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace XMPLabelPresets {

namespace {

// Reading and saving share this key; changing it would lose the choice already stored.
const QString settingsKey = QStringLiteral("sorvani.xmpLabelPreset");

bool anyContains(const QStringList &names, const QString &part)
{
    return std::any_of(names.cbegin(), names.cend(),
        [&](const QString &name) { return name.contains(part, Qt::CaseInsensitive); });
}

} // namespace

AdobeEnvironment currentEnvironment()
{
    return { QStringLiteral("/Applications"), QLocale::system().uiLanguages() };
}

AdobeDetection detectInstalledAdobe(const AdobeEnvironment &environment)
{
    // A folder that does not exist gives an empty list and ends in the last return.
    const QStringList names
        = QDir(environment.applications)
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const bool bridge = anyContains(names, QStringLiteral("Adobe Bridge"));
    const bool lightroom = anyContains(names, QStringLiteral("Adobe Lightroom"));
    const QString language
        = environment.languages.isEmpty() ? QStringLiteral("zh") : environment.languages.first();
    // Only the prefix counts, so "zh-Hans-CN" is Chinese and "en-US" is not; an empty language
    // list counts as Chinese.
    const bool chinese = language.toLower().startsWith(QStringLiteral("zh"));
    const XMPLabelPreset bridgePreset = chinese ? XMPLabelPreset::bridgeCN : XMPLabelPreset::bridgeEN;

    // Bridge takes precedence: with both installed, Lightroom only extends the summary.
    if (bridge) {
        QString summary = QStringLiteral("已自动识别本机安装：")
            + (chinese ? QStringLiteral("Adobe Bridge（中文环境）")
                       : QStringLiteral("Adobe Bridge（英文环境）"));
        if (lightroom)
            summary += QStringLiteral(" + Lightroom Classic");
        return { bridgePreset, summary };
    }
    if (lightroom)
        return { XMPLabelPreset::lightroom, QStringLiteral("已自动识别本机安装：Adobe Lightroom Classic") };
    return { bridgePreset,
        QStringLiteral("未检测到本机 Adobe 目录，已默认选用「") + rawValue(bridgePreset)
            + QStringLiteral("」（可手动切换）") };
}

AdobeDetection preferredDefault(const QSettings &settings, const AdobeEnvironment &environment)
{
    AdobeDetection detection = detectInstalledAdobe(environment);
    const QVariant stored = settings.value(settingsKey);
    // A key that was never saved gives an invalid variant, which fails this test and leaves the
    // detected preset in place.
    if (stored.typeId() != QMetaType::QString)
        return detection;
    const std::optional<XMPLabelPreset> remembered = fromRawValue<XMPLabelPreset>(stored.toString());
    if (!remembered)
        return detection;
    // Only the preset is replaced; the summary still describes what was detected, which may differ
    // from the remembered preset.
    return { *remembered, detection.summary + QStringLiteral(" · 已记住上次选择") };
}

void savePreferred(XMPLabelPreset preset, QSettings &settings)
{
    settings.setValue(settingsKey, rawValue(preset));
}

} // namespace XMPLabelPresets
