#pragma once
// The user's settings file, shared by everything the program keeps between runs (the display
// options, the Experiment window): its place, reading a stored value safely and writing with a
// message when the file cannot be written.

#include "hostlink/LanguageFiles.h"

#include <QString>
#include <functional>

class QSettings;

// Organisation and application name of the user's settings
// (~/.config/SamplingTheorem/sampling-theorem.conf on Linux).
extern const char* const kSettingsOrganization;
extern const char* const kSettingsApplication;

// The user's settings file could not be written: <%1%> the file.
extern const char* const kCannotWriteSettingsMessage;

// A stored Boolean: only the texts a settings file holds for one ("true"/"false", "1"/"0")
// count; anything else (a missing key too) reads as the fallback, where a plain conversion
// would read any text as true.
bool ReadSettingsBool(const QSettings& settings, const QString& key, bool fallback = false);

// Lets `load` read the user's settings.
void ReadUserSettings(const std::function<void(QSettings&)>& load);
// Lets `save` write the user's settings and writes them out. False when the file could not be
// written, with kCannotWriteSettingsMessage naming it in message (in the language of `texts`,
// English without them).
bool WriteUserSettings(const std::function<void(QSettings&)>& save, QString* message,
                       const TMessageTexts& texts);
