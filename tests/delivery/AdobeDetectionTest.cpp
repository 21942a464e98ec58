/*
 * Checks how a label preset is picked from the folder names in an applications folder and a list
 * of languages, and how a stored choice then overrides that pick. Both tests build a throwaway
 * folder and hand its path to the code, so the outcome does not depend on what the machine has
 * installed. Preset and summary text are compared together, because the summary has to name what
 * was found even where the preset comes from somewhere else.
 */
#include "delivery/AdobeDetection.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using XMPLabelPresets::AdobeDetection;
using XMPLabelPresets::AdobeEnvironment;

// An applications folder holding folders of these names.
struct Applications {
    // Deleted together with this object, so the object must outlive every call that lists the
    // folder.
    QTemporaryDir root;

    explicit Applications(const QStringList &names)
    {
        for (const QString &name : names)
            EXPECT_TRUE(QDir(root.path()).mkdir(name));
    }
};

const QString bridgeFound
    = QStringLiteral("已自动识别本机安装：Adobe Bridge（英文环境） + Lightroom Classic");

} // namespace

TEST(AdobeDetection, InstalledApplicationsAndTheFirstLanguageDecide)
{
    // Matching ignores case and takes hidden folders: "adobe bridge 2024" and ".Adobe Bridge" both
    // count as Bridge. With Bridge and Lightroom Classic both present, Bridge gives the preset and
    // the summary names both.
    const struct {
        QStringList applications; // {"-"}: the folder can't be listed
        // Only the first entry decides: "de-DE" before "zh" gives the English preset, and an empty
        // list gives the Chinese one.
        QStringList languages;
        XMPLabelPreset preset;
        const char *summary;
    } cases[] = {
        { { "Adobe Bridge 2025", "Adobe Lightroom Classic" }, { "en-US", "zh-Hans-CN" },
            XMPLabelPreset::bridgeEN, "已自动识别本机安装：Adobe Bridge（英文环境） + Lightroom Classic" },
        { { "adobe bridge 2024", "Other" }, { "zh-Hans-CN" }, XMPLabelPreset::bridgeCN,
            "已自动识别本机安装：Adobe Bridge（中文环境）" },
        { { ".Adobe Bridge" }, { "ZH-tw" }, XMPLabelPreset::bridgeCN,
            "已自动识别本机安装：Adobe Bridge（中文环境）" },
        { { "Adobe Lightroom Classic" }, { "zh-Hans-CN" }, XMPLabelPreset::lightroom,
            "已自动识别本机安装：Adobe Lightroom Classic" },
        { { "Adobe Lightroom Classic" }, { "en" }, XMPLabelPreset::lightroom,
            "已自动识别本机安装：Adobe Lightroom Classic" },
        { {}, { "zh-Hans-CN" }, XMPLabelPreset::bridgeCN,
            "未检测到本机 Adobe 目录，已默认选用「Adobe Bridge（中文默认）」（可手动切换）" },
        { {}, { "ZH-tw" }, XMPLabelPreset::bridgeCN,
            "未检测到本机 Adobe 目录，已默认选用「Adobe Bridge（中文默认）」（可手动切换）" },
        { { "Photoshop" }, { "de-DE", "zh" }, XMPLabelPreset::bridgeEN,
            "未检测到本机 Adobe 目录，已默认选用「Adobe Bridge（英文默认）」（可手动切换）" },
        { {}, {}, XMPLabelPreset::bridgeCN,
            "未检测到本机 Adobe 目录，已默认选用「Adobe Bridge（中文默认）」（可手动切换）" },
        { { "-" }, { "en-GB" }, XMPLabelPreset::bridgeEN,
            "未检测到本机 Adobe 目录，已默认选用「Adobe Bridge（英文默认）」（可手动切换）" },
    };
    for (const auto &c : cases) {
        const bool unreadable = c.applications == QStringList { QStringLiteral("-") };
        Applications folder(unreadable ? QStringList() : c.applications);
        // The missing child is never made, so listing it fails, while an empty list of names gives
        // a folder that exists and lists nothing.
        const QString path
            = unreadable ? folder.root.filePath(QStringLiteral("missing")) : folder.root.path();
        const AdobeDetection detection = XMPLabelPresets::detectInstalledAdobe({ path, c.languages });
        EXPECT_EQ(detection.preset, c.preset) << c.summary;
        EXPECT_EQ(detection.summary.toStdString(), c.summary);
    }
}

TEST(AdobeDetection, ARememberedChoiceWinsAndKeepsTheDetectionsSummary)
{
    Applications installed(
        { QStringLiteral("Adobe Bridge 2025"), QStringLiteral("Adobe Lightroom Classic") });
    const AdobeEnvironment environment { installed.root.path(), { QStringLiteral("en-US") } };
    QTemporaryDir store;
    QSettings settings(store.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);

    // Nothing stored: the detection unchanged.
    EXPECT_EQ(XMPLabelPresets::preferredDefault(settings, environment),
        (AdobeDetection { XMPLabelPreset::bridgeEN, bridgeFound }));

    // The choice is stored as its display text, not as a number, so changing that text would
    // orphan stored choices.
    XMPLabelPresets::savePreferred(XMPLabelPreset::lightroom, settings);
    EXPECT_EQ(settings.value(QStringLiteral("sorvani.xmpLabelPreset")).toString(),
        QStringLiteral("Lightroom Classic（色名）"));
    EXPECT_EQ(XMPLabelPresets::preferredDefault(settings, environment),
        (AdobeDetection { XMPLabelPreset::lightroom, bridgeFound + QStringLiteral(" · 已记住上次选择") }));

    // Texts that are no preset, and values that are no text, are ignored and left stored.
    const QVariant others[]
        = { QStringLiteral("Lightroom Classic(色名)"), QStringList { QStringLiteral("x") } };
    // The first value differs from the stored label only in its ASCII brackets, so the match has
    // to be exact.
    for (const QVariant &other : others) {
        settings.setValue(QStringLiteral("sorvani.xmpLabelPreset"), other);
        EXPECT_EQ(XMPLabelPresets::preferredDefault(settings, environment),
            (AdobeDetection { XMPLabelPreset::bridgeEN, bridgeFound }));
        EXPECT_EQ(settings.value(QStringLiteral("sorvani.xmpLabelPreset")), other);
    }
}
