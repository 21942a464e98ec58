#pragma once

#include <QString>

// The addresses of the maker's services: the update server, the feedback endpoint and the online feedback
// page. Each is a user setting under "BuildSettings/…" in the user's settings file; a stored value wins,
// the empty one included, and without one the build's default applies (the CMake cache entries
// SORVANI_SERVER_BASE_URL, SORVANI_FEEDBACK_WEBHOOK_URL, SORVANI_FEEDBACK_FORM_URL; empty unless the
// builder sets them). An empty address switches its path off.
//
// The values are never logged, shown or written anywhere by the program; `ServerURL` decides which of
// them may be used.
//
// Thread contract: read anew on each call; any thread.
namespace BuildSettings {

QString serverBaseURL(); // "BuildSettings/serverBaseURL"
QString feedbackWebhookURL(); // "BuildSettings/feedbackWebhookURL"
QString feedbackFormURL(); // "BuildSettings/feedbackFormURL"

// The build's defaults, as configured.
QString builtInServerBaseURL();
QString builtInFeedbackWebhookURL();
QString builtInFeedbackFormURL();

} // namespace BuildSettings
