/*
 * Helpers for the user's settings file: opening it by the shared organisation and application
 * names, reading a Boolean strictly, and writing through a callback. Callers pass a function that
 * reads or writes keys on the QSettings object; WriteUserSettings then flushes the file and turns
 * a failed write into a message.
 */
#include "UserSettings.h"

#include <QSettings>
#include <QVariant>

#include "translation/TextRules.h"

const char* const kSettingsOrganization = "SamplingTheorem";
const char* const kSettingsApplication = "sampling-theorem";
const char* const kCannotWriteSettingsMessage = "cannot write the settings file \"<%1%>\"";

bool ReadSettingsBool(const QSettings& settings, const QString& key, bool fallback) {
    const QVariant v = settings.value(key);
    // A missing key reads as an empty string and so gives the fallback.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    return fallback;
}

void ReadUserSettings(const std::function<void(QSettings&)>& load) {
    QSettings settings{QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication)};
    // The QSettings object lives only for the duration of this call.
    load(settings);
}

bool WriteUserSettings(const std::function<void(QSettings&)>& save, QString* message,
                       const TMessageTexts& texts) {
    QSettings settings{QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication)};
    save(settings);
    // Forces the write so that status reflects a failure; the message is filled only when message
    // is not null.
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    if (message) {
        const QString key = QString::fromLatin1(kCannotWriteSettingsMessage);
        const QStringList args{settings.fileName()};
        *message = texts ? texts(key, args) : SubstituteArgs(key, args);
    }
    return false;
}
