/*
 * Reads each address from the user's INI settings file through one shared helper, which is handed
 * the build's default to return when the key is missing.
 */
#include "shell/BuildSettings.h"

#include "model/UserSettings.h"

#include <QSettings>

namespace BuildSettings {
namespace {

QString setting(const QString &key, const QString &builtIn)
{
    const QSettings settings(userSettingsFile(), QSettings::IniFormat);
    // contains() tells a key stored as empty text from an absent one; testing the value could not.
    return settings.contains(key) ? settings.value(key).toString() : builtIn;
}

} // namespace

QString serverBaseURL()
{
    return setting(QStringLiteral("BuildSettings/serverBaseURL"), builtInServerBaseURL());
}

QString feedbackWebhookURL()
{
    return setting(QStringLiteral("BuildSettings/feedbackWebhookURL"), builtInFeedbackWebhookURL());
}

QString feedbackFormURL()
{
    return setting(QStringLiteral("BuildSettings/feedbackFormURL"), builtInFeedbackFormURL());
}

} // namespace BuildSettings
