#pragma once
// TTeachingOptions: the display options beyond the designed window (reconstruction overlay,
// Nyquist marker, alias read-out, power in decibels, what a left-button drag does on the
// charts, linked zoom, the about box at start, the alias sine, the images of the strongest line,
// how the samples are marked, the filtered signal and the quantisation error), kept in the user's
// settings between runs. The defaults (all off, the about box shown at start) are the designed
// window.
//
// The signal and the sampling period are deliberately not kept: every start shows "Sine" at
// 10 ns as designed.

#include "hostlink/LanguageFiles.h"
#include "simulation/Reconstruction.h"
#include "zolbase/ZolTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QSettings;

// How the original-signal chart marks the samples: red ticks of -1 V .. +1 V at the sampling
// instants (the design), dots at the sample values, or stems from 0 V up to them (the ideal
// impulses the sampler takes).
enum TSampleStyle : std::uint8_t { smTicks = 0, smDots, smStems };
// "ticks", "dots", "stems"; and back (any case), no value for anything else.
QString SampleStyleName(TSampleStyle style);
std::optional<TSampleStyle> SampleStyleFromName(const QString& name);

class TTeachingOptions : public QObject {
    Q_OBJECT

public:
    // Organisation and application name of the user's settings
    // (~/.config/SamplingTheorem/sampling-theorem.conf on Linux) and the group the options live in.
    static const char* const kOrganization;
    static const char* const kApplication;
    static const char* const kGroup;

    // All options off.
    explicit TTeachingOptions(QObject* parent = nullptr);

    TReconstructionKind Reconstruction() const { return fReconstruction; }
    void SetReconstruction(TReconstructionKind v);
    bool NyquistMarker() const { return fNyquistMarker; }
    void SetNyquistMarker(bool v);
    bool AliasReadout() const { return fAliasReadout; }
    void SetAliasReadout(bool v);
    bool PowerInDb() const { return fPowerInDb; }
    void SetPowerInDb(bool v);
    // maNone (the design), maPan, maZoomWindPos or maZoomDrag; other modes are ignored.
    TMouseActMode MouseMode() const { return fMouseMode; }
    void SetMouseMode(TMouseActMode v);
    static bool IsOfferedMouseMode(TMouseActMode v);
    // Matching charts (the two signal charts, the two spectra) zoom and pan together.
    bool LinkedZoom() const { return fLinkedZoom; }
    void SetLinkedZoom(bool v);
    // The about box opens when the window is first shown (on unless the user turns it off).
    bool AboutAtStart() const { return fAboutAtStart; }
    void SetAboutAtStart(bool v);
    // The alias sine through the samples, over the original and the sampled signal.
    bool AliasCurve() const { return fAliasCurve; }
    void SetAliasCurve(bool v);
    // fs, its multiples and the images k fs +- f of the strongest line on the sampled spectrum,
    // with an arrow from the line to its alias.
    bool Images() const { return fImages; }
    void SetImages(bool v);
    TSampleStyle SampleStyle() const { return fSampleStyle; }
    void SetSampleStyle(TSampleStyle v);
    // The filtered signal over the original one (while a filter is on).
    bool FilteredCurve() const { return fFilteredCurve; }
    void SetFilteredCurve(bool v);
    // The quantisation error of the samples, magnified, over the sampled signal (while the
    // quantiser is on).
    bool QuantisationError() const { return fQuantisationError; }
    void SetQuantisationError(bool v);

    // True when every option is off: the window is the designed one.
    bool AllOff() const;
    // Sets every option off (one Changed at most).
    void Reset();
    // Copies every option from other (one Changed at most).
    void Assign(const TTeachingOptions& other);
    bool operator==(const TTeachingOptions& other) const;

    // Reads the options from the group kGroup of settings. Missing keys and values that cannot
    // be read (a hand-edited file, a newer version's value) keep the option off.
    void Load(QSettings& settings);
    // Writes every option to the group kGroup of settings.
    void Save(QSettings& settings) const;
    // The same with the user's settings (kOrganization, kApplication). Save reports whether
    // the settings could be written; on failure the message (kCannotWriteSettingsMessage, in the
    // language of `texts`, English without them) names the file.
    void LoadFromUserSettings();
    bool SaveToUserSettings(QString* message = nullptr, const TMessageTexts& texts = {}) const;
    // The user's settings file could not be written: <%1%> the file.
    static const char* const kCannotWriteSettingsMessage;
    // That message for the settings object that failed.
    static QString CannotWriteSettings(const QSettings& settings, const TMessageTexts& texts);

signals:
    // After any option changed.
    void Changed();

private:
    template <typename T> void Store(T& field, const T& v) {
        if (field == v) return;
        field = v;
        emit Changed();
    }

    TReconstructionKind fReconstruction = rkNone;
    bool fNyquistMarker = false;
    bool fAliasReadout = false;
    bool fPowerInDb = false;
    TMouseActMode fMouseMode = maNone;
    bool fLinkedZoom = false;
    bool fAboutAtStart = true;
    bool fAliasCurve = false;
    bool fImages = false;
    TSampleStyle fSampleStyle = smTicks;
    bool fFilteredCurve = false;
    bool fQuantisationError = false;
};
