#pragma once
// What the Experiment window keeps between runs of the program, in the user's settings beside
// the teaching options (group kGroup): whether it was open and where, the formula last typed
// and the sweep's settings. The signal and the sampling period are not kept: every start shows
// the designed "Sine" at 10 ns, with the window open again if it was open at the end.

#include "hostlink/LanguageFiles.h"

#include <QPoint>
#include <QString>
#include <optional>

class QSettings;

// What a sweep moves.
enum TSweepTarget { swPeriod = 0, swFrequency };

struct TExperimentState {
    static const char* const kGroup;
    // The formula the field shows at first.
    static const char* const kExampleFormula;
    static constexpr int kMinSweepSpeed = 1, kMaxSweepSpeed = 50;

    bool Open = false;
    std::optional<QPoint> Position; // top left of the window's frame
    QString Formula = QString::fromLatin1(kExampleFormula);
    TSweepTarget SweepTarget = swPeriod;
    int SweepSpeed = 10; // steps per second
    bool SweepUp = true; // towards larger values

    bool operator==(const TExperimentState&) const = default;

    // Reads the group kGroup; missing keys and values that cannot be read keep the defaults.
    void Load(QSettings& settings);
    void Save(QSettings& settings) const;
    // The same with the user's settings; Save reports a failure as the display options do
    // (TTeachingOptions::SaveToUserSettings).
    void LoadFromUserSettings();
    bool SaveToUserSettings(QString* message = nullptr, const TMessageTexts& texts = {}) const;
};
