#pragma once

#include "delivery/XMPLabelPreset.h"

#include <QString>
#include <QStringList>

class QSettings;

// Which label vocabulary the delivery and XMP sync sheets offer first: what the installed Adobe
// applications and the preferred language suggest, unless the photographer's last confirmed choice is
// remembered under "sorvani.xmpLabelPreset".
//
// Thread contract: main thread (it reads the file system, the language list and the settings store).
namespace XMPLabelPresets {

// The preset to preselect and one line telling what was found and chosen.
struct AdobeDetection {
    XMPLabelPreset preset = XMPLabelPreset::bridgeCN;
    QString summary;

    bool operator==(const AdobeDetection &) const = default;
};

// Where detection looks: the folder whose entries name installed applications, and the user's
// preferred languages, most preferred first.
struct AdobeEnvironment {
    QString applications;
    QStringList languages;
};

// "/Applications" (absent on Linux, so nothing is found there and the language decides) and the
// system locale's interface languages.
AdobeEnvironment currentEnvironment();

// Looks one level into the applications folder (an unreadable folder counts as empty) for names
// containing "Adobe Bridge" and "Adobe Lightroom", case-insensitively; the first language (or "zh"
// when there is none) is Chinese when it begins with "zh" in any case.
AdobeDetection detectInstalledAdobe(const AdobeEnvironment &environment = currentEnvironment());

// The detection, with the preset replaced by a remembered one and " · 已记住上次选择" appended to the
// summary when the store holds exactly one of the presets' stored texts. Anything else stored is
// ignored and left as it is.
AdobeDetection preferredDefault(
    const QSettings &settings, const AdobeEnvironment &environment = currentEnvironment());

// Remembers the preset's stored text under "sorvani.xmpLabelPreset", replacing any earlier value.
void savePreferred(XMPLabelPreset preset, QSettings &settings);

} // namespace XMPLabelPresets
