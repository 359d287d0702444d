/*
 * Keeps the display options that are not part of the designed window, emits Changed whenever one
 * of them really changes, and stores them under one group of the user's settings. Every setter
 * passes through Store, so a call with the current value emits nothing, and a value outside the
 * offered set is dropped before Store. Load builds a default-constructed copy, fills it from the
 * settings and hands it to Assign, so a whole load raises at most one Changed. Two tables, of
 * sample styles and of mouse modes, map each enum value to the name written to the file, in both
 * directions.
 */
#include "TeachingOptions.h"

#include "translation/TextRules.h"

#include <QSettings>
#include <array>
#include <utility>

// The organisation and application pair that Load/SaveToUserSettings hand to QSettings; kGroup
// prefixes every key below.
const char* const TTeachingOptions::kOrganization = "SamplingTheorem";
const char* const TTeachingOptions::kApplication = "sampling-theorem";
const char* const TTeachingOptions::kGroup = "Teaching";

namespace {

// Key names inside kGroup; renaming one makes Load miss the stored value and fall back to the
// default.
const QString kKeyReconstruction = QStringLiteral("Reconstruction");
const QString kKeyNyquist = QStringLiteral("NyquistMarker");
const QString kKeyAlias = QStringLiteral("AliasReadout");
const QString kKeyDb = QStringLiteral("PowerInDb");
const QString kKeyMouse = QStringLiteral("MouseMode");
const QString kKeyLinkedZoom = QStringLiteral("LinkedZoom");
const QString kKeyAboutAtStart = QStringLiteral("AboutAtStart");
const QString kKeyAliasCurve = QStringLiteral("AliasCurve");
const QString kKeyImages = QStringLiteral("Images");
const QString kKeySamples = QStringLiteral("SampleStyle");
const QString kKeyFiltered = QStringLiteral("FilteredCurve");
const QString kKeyError = QStringLiteral("QuantisationError");

// Settings-file names of the sample styles; SampleStyleName and SampleStyleFromName both search
// this table.
const std::array<std::pair<TSampleStyle, const char*>, 3> kSampleStyles = {{
    {smTicks, "ticks"},
    {smDots, "dots"},
    {smStems, "stems"},
}};

// The offered drag modes and their names in the settings file.
const std::array<std::pair<TMouseActMode, const char*>, 4> kMouseModes = {{
    {maNone, "none"},
    {maPan, "pan"},
    {maZoomWindPos, "zoom-window"},
    {maZoomDrag, "zoom-drag"},
}};

// A stored Boolean: only the texts a settings file holds for one ("true"/"false", "1"/"0")
// count; anything else (a missing key too) reads as the fallback, where a plain conversion
// would read any text as true.
bool ReadBool(const QSettings& s, const QString& key, bool fallback = false) {
    const QVariant v = s.value(key);
    // A typed Boolean is taken as it is; otherwise the value is compared as text. A missing key
    // gives an invalid QVariant, which becomes an empty string and so the fallback.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    return fallback;
}

} // namespace

// An empty result marks a style outside the table, and SetSampleStyle uses that as its validity
// check.
QString SampleStyleName(TSampleStyle style) {
    for (const auto& [s, name] : kSampleStyles)
        if (s == style) return QString::fromLatin1(name);
    return QString();
}

std::optional<TSampleStyle> SampleStyleFromName(const QString& name) {
    // Surrounding blanks and case are ignored, so " Dots " gives smDots; any other text gives no
    // value.
    const QString n = name.trimmed().toLower();
    for (const auto& [s, text] : kSampleStyles)
        if (n == QLatin1String(text)) return s;
    return std::nullopt;
}

// The member initialisers set the defaults: everything off except the about box at start, samples
// as ticks.
TTeachingOptions::TTeachingOptions(QObject* parent) : QObject(parent) {}

void TTeachingOptions::SetReconstruction(TReconstructionKind v) {
    // Any kind other than these three is ignored without a Changed.
    if (v != rkNone && v != rkSinc && v != rkLinear) return;
    Store(fReconstruction, v);
}

void TTeachingOptions::SetNyquistMarker(bool v) {
    // Store emits Changed only when the value differs from the stored one.
    Store(fNyquistMarker, v);
}

void TTeachingOptions::SetAliasReadout(bool v) {
    Store(fAliasReadout, v);
}

void TTeachingOptions::SetPowerInDb(bool v) {
    Store(fPowerInDb, v);
}

void TTeachingOptions::SetLinkedZoom(bool v) {
    Store(fLinkedZoom, v);
}

void TTeachingOptions::SetAboutAtStart(bool v) {
    Store(fAboutAtStart, v);
}

bool TTeachingOptions::IsOfferedMouseMode(TMouseActMode v) {
    for (const auto& m : kMouseModes)
        if (m.first == v) return true;
    return false;
}

void TTeachingOptions::SetMouseMode(TMouseActMode v) {
    // A mode missing from kMouseModes is dropped, so fMouseMode only ever holds an offered mode.
    if (!IsOfferedMouseMode(v)) return;
    Store(fMouseMode, v);
}

void TTeachingOptions::SetAliasCurve(bool v) {
    Store(fAliasCurve, v);
}

void TTeachingOptions::SetImages(bool v) {
    Store(fImages, v);
}

void TTeachingOptions::SetSampleStyle(TSampleStyle v) {
    if (SampleStyleName(v).isEmpty()) return;
    Store(fSampleStyle, v);
}

void TTeachingOptions::SetFilteredCurve(bool v) {
    Store(fFilteredCurve, v);
}

void TTeachingOptions::SetQuantisationError(bool v) {
    Store(fQuantisationError, v);
}

bool TTeachingOptions::AllOff() const {
    // Compares with a default-constructed object, so the about box being on still counts as all
    // off, and turning it off makes this false.
    return *this == TTeachingOptions();
}

void TTeachingOptions::Reset() {
    // Goes through Assign, so a reset from defaults emits nothing and otherwise emits one Changed.
    Assign(TTeachingOptions());
}

void TTeachingOptions::Assign(const TTeachingOptions& other) {
    // Equal options emit nothing. The fields are written directly under a blocked signal, and
    // Changed is emitted once, after every field holds the new value.
    if (*this == other) return;
    {
        const QSignalBlocker quiet(this);
        fReconstruction = other.fReconstruction;
        fNyquistMarker = other.fNyquistMarker;
        fAliasReadout = other.fAliasReadout;
        fPowerInDb = other.fPowerInDb;
        fMouseMode = other.fMouseMode;
        fLinkedZoom = other.fLinkedZoom;
        fAboutAtStart = other.fAboutAtStart;
        fAliasCurve = other.fAliasCurve;
        fImages = other.fImages;
        fSampleStyle = other.fSampleStyle;
        fFilteredCurve = other.fFilteredCurve;
        fQuantisationError = other.fQuantisationError;
    }
    emit Changed();
}

bool TTeachingOptions::operator==(const TTeachingOptions& other) const {
    // Compares the option fields only, not the QObject parent or name; a new option must be added
    // here, in Assign, Load and Save.
    return fReconstruction == other.fReconstruction && fNyquistMarker == other.fNyquistMarker &&
           fAliasReadout == other.fAliasReadout && fPowerInDb == other.fPowerInDb &&
           fMouseMode == other.fMouseMode && fLinkedZoom == other.fLinkedZoom &&
           fAboutAtStart == other.fAboutAtStart && fAliasCurve == other.fAliasCurve &&
           fImages == other.fImages && fSampleStyle == other.fSampleStyle &&
           fFilteredCurve == other.fFilteredCurve && fQuantisationError == other.fQuantisationError;
}

void TTeachingOptions::Load(QSettings& settings) {
    // Starts from the defaults, so a missing or unreadable key leaves its option at the default.
    TTeachingOptions loaded;
    settings.beginGroup(QLatin1String(kGroup));
    // The stored reconstruction is taken only when its name converts; otherwise rkNone stays.
    if (const auto kind =
            ReconstructionKindFromName(settings.value(kKeyReconstruction).toString().trimmed()))
        loaded.fReconstruction = *kind;
    loaded.fNyquistMarker = ReadBool(settings, kKeyNyquist);
    loaded.fAliasReadout = ReadBool(settings, kKeyAlias);
    loaded.fPowerInDb = ReadBool(settings, kKeyDb);
    loaded.fLinkedZoom = ReadBool(settings, kKeyLinkedZoom);
    // Shown at start unless the user turned it off.
    loaded.fAboutAtStart = ReadBool(settings, kKeyAboutAtStart, true);
    // Mode names match without regard to case; a name not in the table leaves maNone.
    const QString mouse = settings.value(kKeyMouse).toString().trimmed().toLower();
    for (const auto& m : kMouseModes)
        if (mouse == QLatin1String(m.second)) loaded.fMouseMode = m.first;
    loaded.fAliasCurve = ReadBool(settings, kKeyAliasCurve);
    loaded.fImages = ReadBool(settings, kKeyImages);
    loaded.fSampleStyle =
        SampleStyleFromName(settings.value(kKeySamples).toString()).value_or(smTicks);
    loaded.fFilteredCurve = ReadBool(settings, kKeyFiltered);
    loaded.fQuantisationError = ReadBool(settings, kKeyError);
    settings.endGroup();
    // Applies the whole set at once: at most one Changed, none when nothing differs.
    Assign(loaded);
}

void TTeachingOptions::Save(QSettings& settings) const {
    // Booleans are written as Boolean values, which ReadBool accepts whether they come back typed
    // or as "true"/"false".
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(kKeyReconstruction, ReconstructionKindName(fReconstruction));
    settings.setValue(kKeyNyquist, fNyquistMarker);
    settings.setValue(kKeyAlias, fAliasReadout);
    settings.setValue(kKeyDb, fPowerInDb);
    settings.setValue(kKeyLinkedZoom, fLinkedZoom);
    settings.setValue(kKeyAboutAtStart, fAboutAtStart);
    // Writes the matching table name; because the setters and Load store only offered modes, one
    // entry matches.
    for (const auto& m : kMouseModes)
        if (m.first == fMouseMode) settings.setValue(kKeyMouse, QLatin1String(m.second));
    settings.setValue(kKeyAliasCurve, fAliasCurve);
    settings.setValue(kKeyImages, fImages);
    settings.setValue(kKeySamples, SampleStyleName(fSampleStyle));
    settings.setValue(kKeyFiltered, fFilteredCurve);
    settings.setValue(kKeyError, fQuantisationError);
    settings.endGroup();
}

void TTeachingOptions::LoadFromUserSettings() {
    // The per-user settings file of kOrganization and kApplication.
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    Load(settings);
}

// This text is passed to texts as its key, and <%1%> receives the file name.
const char* const TTeachingOptions::kCannotWriteSettingsMessage =
    "cannot write the settings file \"<%1%>\"";

QString TTeachingOptions::CannotWriteSettings(const QSettings& settings,
                                              const TMessageTexts& texts) {
    const QString key = QString::fromLatin1(kCannotWriteSettingsMessage);
    const QStringList args{settings.fileName()};
    // Without texts the English text is used, with the file name filled in by SubstituteArgs.
    return texts ? texts(key, args) : SubstituteArgs(key, args);
}

bool TTeachingOptions::SaveToUserSettings(QString* message, const TMessageTexts& texts) const {
    QSettings settings{QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)};
    Save(settings);
    // sync writes the file now, so status reports a failed write here rather than later.
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    // The message is built only when the caller asked for one.
    if (message) *message = CannotWriteSettings(settings, texts);
    return false;
}
