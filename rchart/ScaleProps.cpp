/*
 * Implements the axis-settings writes. Each setter stores its value and ends in Changed, which
 * calls OnChange unless a compound write has raised fQuiet; in that case it only sets fPending.
 * The constructor ties the change events of the font and of the date/time settings to Changed, so
 * edits made through Font() or DateFormat() notify as well. SetColorScale, SetFont and
 * SetDateFormat raise fQuiet around their sub-object writes and then notify at most once. The
 * range setters refuse non-finite bounds and keep the span at least MinRange wide.
 */
#include "rchart/ScaleProps.h"

#include <algorithm>
#include <cmath>

namespace {
// The smallest positive bound a logarithmic axis accepts.
constexpr double kLogMin = 1e-100;
} // namespace

TScaleProps::TScaleProps() {
    // fDateFormat starts with the settings of every axis: hh:mm:ss, dd-mm-yyyy, month by name.
    fFont.SetColor(fColorScale);
    fFont.OnChange = [this](TFont*) { Changed(); };
    fDateFormat.OnChange = [this](TDTLabel*) { Changed(); };
}

void TScaleProps::Changed() {
    // The compound writes read fPending after lowering fQuiet to decide whether to notify.
    if (fQuiet > 0) {
        fPending = true;
        return;
    }
    if (OnChange) OnChange(this);
}

void TScaleProps::SetCaption(const QString& v) {
    Store(fCaption, v);
}
void TScaleProps::SetCaptionPosX(int v) {
    Store(fCaptionPosX, v);
}
void TScaleProps::SetCaptionPosY(int v) {
    Store(fCaptionPosY, v);
}
void TScaleProps::SetCaptionAlignment(TAlignment v) {
    Store(fCaptionAlignment, v);
}
void TScaleProps::SetCaptionAnchor(TScaleUnitAnchor v) {
    Store(fCaptionAnchor, v);
}
void TScaleProps::SetMinTicks(int v) {
    Store(fMinTicks, v);
}
void TScaleProps::SetShortTicks(bool v) {
    Store(fShortTicks, v);
}
void TScaleProps::SetScaleInscript(const QString& v) {
    Store(fScaleInscript, v);
}
void TScaleProps::SetScalePos(int v) {
    Store(fScalePos, v);
}
void TScaleProps::SetUserTickText(const QString& v) {
    Store(fUserTickText, v);
}
void TScaleProps::SetVisible(bool v) {
    Store(fVisible, v);
}
void TScaleProps::SetDecPlaces(int v) {
    // Store compares against the clamped value: writing 20 stores 12, and writing 20 again
    // notifies nothing.
    Store(fDecPlaces, std::clamp(v, -3, 12));
}

void TScaleProps::SetColorScale(TColor v) {
    // The early return needs both colours to equal v; if the font colour was changed through
    // Font(), the write brings it back into line.
    if (v == fColorScale && v == fFont.Color()) return;
    ++fQuiet; // the font's notification is part of this one
    fColorScale = v;
    fFont.SetColor(v);
    --fQuiet;
    // The font's collected notification is dropped because the Changed below fires one anyway.
    fPending = false;
    Changed();
}

void TScaleProps::SetDateFormat(const TDTLabel& v) {
    if (&v == &fDateFormat) return;
    ++fQuiet; // one notification for the seven settings
    // Clears any stale flag, so only a notification raised by this Assign counts.
    fPending = false;
    fDateFormat.Assign(v);
    --fQuiet;
    if (fPending) {
        fPending = false;
        Changed();
    }
}

void TScaleProps::SetFont(const TFont& v) {
    if (&v == &fFont) return;
    ++fQuiet;
    fFont = v;
    --fQuiet;
    // SetFont always notifies once, whether or not the copied settings differed.
    fPending = false;
    Changed();
}

// True is accepted while loading, or when both bounds are at least 1e-100 and labels are not
// date/time; a range of 0..1 refuses it.
void TScaleProps::SetLogarithmic(bool v) {
    if (!v) {
        Store(fLogarithmic, false);
        return;
    }
    // A refused write still notifies, so the axes are refreshed either way.
    if (LoadingPhase() ||
        (fRangeLow >= kLogMin && fRangeHigh >= kLogMin && fLabelType != ftDateTime))
        fLogarithmic = true;
    Changed();
}

void TScaleProps::SetLabelType(TFigType v) {
    if (v == fLabelType) return;
    fLabelType = v;
    // A date/time axis cannot be logarithmic, and one Changed reports every resulting change.
    if (v == ftDateTime) fLogarithmic = false;
    if (v == ftTime) fDecPlaces = 4;
    Changed();
}

void TScaleProps::SetMinRange(double v) {
    if (!(v > kLogMin) || !std::isfinite(v)) return; // also refuses NaN and infinity
    fMinRange = v;
    if (std::fabs(fRangeHigh - fRangeLow) >= v) return;
    // Widen the range about its centre.
    const double c = (fRangeHigh + fRangeLow) / 2;
    // Example: range 2..2.5 with SetMinRange(1): the span 0.5 is below 1, the centre is 2.25, and
    // the range becomes 1.75..2.75.
    fRangeLow = c - v / 2;
    fRangeHigh = c + v / 2;
    Changed();
}

// Non-finite bounds are refused: no axis can show them.
void TScaleProps::SetRangeLow(double v) {
    if (!std::isfinite(v)) return;
    const double oldLow = fRangeLow, oldHigh = fRangeHigh;
    // A new low closer than MinRange to the high bound moves the high bound: range 0..1 with
    // SetRangeLow(1) gives 1..1 + MinRange.
    if (std::fabs(fRangeHigh - v) < fMinRange) {
        fRangeLow = v;
        fRangeHigh = v + fMinRange;
    } else if (fLogarithmic && v < kLogMin) {
        return;
    } else {
        fRangeLow = v;
    }
    // Notifies only when a bound actually moved.
    if (fRangeLow != oldLow || fRangeHigh != oldHigh) Changed();
}

void TScaleProps::SetRangeHigh(double v) {
    if (!std::isfinite(v)) return;
    const double oldLow = fRangeLow, oldHigh = fRangeHigh;
    // Mirrors SetRangeLow: a high too close to the low bound pushes the low bound down to v -
    // MinRange.
    if (std::fabs(fRangeLow - v) < fMinRange) {
        fRangeHigh = v;
        fRangeLow = v - fMinRange;
    } else if (fLogarithmic && v < kLogMin) {
        return;
    } else {
        fRangeHigh = v;
    }
    if (fRangeLow != oldLow || fRangeHigh != oldHigh) Changed();
}

void TScalePropsHoriz::SetScaleLocation(TScaleLocationHoriz v) {
    if (v == fLocation) return;
    fLocation = v;
    Changed();
}

void TScalePropsVert::SetScaleLocation(TScaleLocationVert v) {
    if (v == fLocation) return;
    fLocation = v;
    Changed();
}
