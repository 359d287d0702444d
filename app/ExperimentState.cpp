/*
 * Reads and writes the Experiment window's state in the settings group kGroup. Load fills a fresh
 * default TExperimentState and assigns it only at the end, so a missing or unreadable key falls
 * back to the default, not to the earlier value. Save writes the sweep's target and direction as
 * words, which Load reads back trimmed and in any case. The user-settings variants open the
 * settings under the teaching options' organization and application names.
 */
#include "ExperimentState.h"

#include "TeachingOptions.h"
#include "simulation/Formula.h"

#include <QSettings>

const char* const TExperimentState::kGroup = "Experiment";
const char* const TExperimentState::kExampleFormula = "3*sin(2*pi*0.006*t)+0.5";

namespace {

const QString kKeyOpen = QStringLiteral("Open");
const QString kKeyPosition = QStringLiteral("Position");
const QString kKeyFormula = QStringLiteral("Formula");
const QString kKeyTarget = QStringLiteral("SweepTarget");
const QString kKeySpeed = QStringLiteral("SweepSpeed");
const QString kKeyDirection = QStringLiteral("SweepDirection");

// "true"/"1" only: a plain conversion would read any text as true.
bool ReadBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

void TExperimentState::Load(QSettings& settings) {
    TExperimentState loaded;
    settings.beginGroup(QLatin1String(kGroup));
    loaded.Open = ReadBool(settings.value(kKeyOpen));
    const QVariant pos = settings.value(kKeyPosition);
    // Only a value stored as a point is taken; text that merely converts to one is ignored.
    if (pos.canConvert<QPoint>() && pos.typeId() == QMetaType::QPoint) {
        const QPoint p = pos.toPoint();
        // Anything a screen can hold; far-off numbers of a hand-edited file are dropped.
        if (qAbs(p.x()) < 100000 && qAbs(p.y()) < 100000) loaded.Position = p;
    }
    const QVariant formula = settings.value(kKeyFormula);
    // A formula of the accepted length; the window shows why a stored one cannot be used.
    if (formula.isValid() && formula.toString().size() <= TFormula::kMaxLength)
        loaded.Formula = formula.toString();
    // Any text but "frequency" leaves swPeriod.
    const QString target = settings.value(kKeyTarget).toString().trimmed().toLower();
    if (target == QLatin1String("frequency")) loaded.SweepTarget = swFrequency;
    bool ok = false;
    // For example "20" gives 20, while "0", "60" or "fast" keep the default 10.
    const int speed = settings.value(kKeySpeed).toString().trimmed().toInt(&ok);
    if (ok && speed >= kMinSweepSpeed && speed <= kMaxSweepSpeed) loaded.SweepSpeed = speed;
    // Only "down" sweeps downwards; a missing key means upwards.
    loaded.SweepUp =
        settings.value(kKeyDirection).toString().trimmed().toLower() != QLatin1String("down");
    settings.endGroup();
    *this = loaded;
}

void TExperimentState::Save(QSettings& settings) const {
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(kKeyOpen, Open);
    // Without a position the key is removed, so a later Load finds no stale one.
    if (Position)
        settings.setValue(kKeyPosition, *Position);
    else
        settings.remove(kKeyPosition);
    settings.setValue(kKeyFormula, Formula);
    settings.setValue(kKeyTarget, SweepTarget == swFrequency ? QStringLiteral("frequency")
                                                             : QStringLiteral("period"));
    settings.setValue(kKeySpeed, SweepSpeed);
    settings.setValue(kKeyDirection, SweepUp ? QStringLiteral("up") : QStringLiteral("down"));
    settings.endGroup();
}

void TExperimentState::LoadFromUserSettings() {
    QSettings settings{QString::fromLatin1(TTeachingOptions::kOrganization),
                       QString::fromLatin1(TTeachingOptions::kApplication)};
    Load(settings);
}

bool TExperimentState::SaveToUserSettings(QString* message, const TMessageTexts& texts) const {
    QSettings settings{QString::fromLatin1(TTeachingOptions::kOrganization),
                       QString::fromLatin1(TTeachingOptions::kApplication)};
    Save(settings);
    // sync flushes the writes so that status reports their outcome.
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    if (message) *message = TTeachingOptions::CannotWriteSettings(settings, texts);
    return false;
}
