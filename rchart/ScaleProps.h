#pragma once
// TScaleProps: the settings of one chart axis (range, labels, caption, placement). The chart owns
// 16 horizontal and 16 vertical ones, one per layer, and copies them into its axis engines.
// Every write that changes something ends with OnChange (the chart then refreshes its axes);
// changes of the font and of the date/time settings lead there too.
//
// Range writes keep the span at least MinRange wide; on a logarithmic axis bounds below 1e-100
// are refused. Logarithmic true is checked against the range except while the owning chart loads
// its stored settings (they arrive in any order).

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "scale/ScaleTypes.h"
#include "zolbase/DTLabel.h"
#include "zolbase/ZolTypes.h"

#include <QString>
#include <cstdint>
#include <functional>

enum TScaleLocationHoriz : std::uint8_t { slTop, slBottom };
enum TScaleLocationVert : std::uint8_t { slLeft, slRight };

class TScaleProps {
public:
    TScaleProps();
    virtual ~TScaleProps() = default;
    TScaleProps(const TScaleProps&) = delete; // the sub-objects' events refer to this object
    TScaleProps& operator=(const TScaleProps&) = delete;

    QString Caption() const { return fCaption; }
    void SetCaption(const QString& v);
    int CaptionPosX() const { return fCaptionPosX; }
    void SetCaptionPosX(int v);
    int CaptionPosY() const { return fCaptionPosY; }
    void SetCaptionPosY(int v);
    TAlignment CaptionAlignment() const { return fCaptionAlignment; }
    void SetCaptionAlignment(TAlignment v);
    TScaleUnitAnchor CaptionAnchor() const { return fCaptionAnchor; }
    void SetCaptionAnchor(TScaleUnitAnchor v);
    // Pen colour of the axis; also the colour of its font.
    TColor ColorScale() const { return fColorScale; }
    void SetColorScale(TColor v);
    // The own date/time settings; SetDateFormat copies another object's settings into them.
    TDTLabel& DateFormat() { return fDateFormat; }
    const TDTLabel& DateFormat() const { return fDateFormat; }
    void SetDateFormat(const TDTLabel& v);
    // Clamped to -3..12.
    int DecPlaces() const { return fDecPlaces; }
    void SetDecPlaces(int v);
    // The own font; SetFont copies another font's settings into it.
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }
    void SetFont(const TFont& v);
    bool Logarithmic() const { return fLogarithmic; }
    void SetLogarithmic(bool v);
    TFigType LabelType() const { return fLabelType; }
    void SetLabelType(TFigType v);
    int MinTicks() const { return fMinTicks; }
    void SetMinTicks(int v);
    double MinRange() const { return fMinRange; }
    void SetMinRange(double v);
    double RangeLow() const { return fRangeLow; }
    void SetRangeLow(double v);
    double RangeHigh() const { return fRangeHigh; }
    void SetRangeHigh(double v);
    bool ShortTicks() const { return fShortTicks; }
    void SetShortTicks(bool v);
    QString ScaleInscript() const { return fScaleInscript; }
    void SetScaleInscript(const QString& v);
    // Distance of the axis line from the plot area's edge, outwards, in pixels.
    int ScalePos() const { return fScalePos; }
    void SetScalePos(int v);
    QString UserTickText() const { return fUserTickText; }
    void SetUserTickText(const QString& v);
    bool Visible() const { return fVisible; }
    void SetVisible(bool v);

    std::function<void(TScaleProps* Sender)> OnChange;

    // Sets both bounds as given, without the checks of the property writes and without OnChange
    // (the chart's own range changes: zooming, panning, joined layers).
    void SetRangeDirect(double low, double high) {
        fRangeLow = low;
        fRangeHigh = high;
    }
    // The component whose loading phase lets Logarithmic true through unchecked; none for a
    // standalone axis.
    void SetOwner(const TComponent* owner) { fOwner = owner; }
    bool LoadingPhase() const { return fOwner && fOwner->Loading(); }

protected:
    void Changed();

private:
    // Stores v in field and fires OnChange when it differs.
    template <typename T> void Store(T& field, const T& v) {
        if (field == v) return;
        field = v;
        Changed();
    }

    QString fCaption;
    int fCaptionPosX = 0;
    int fCaptionPosY = 0;
    TAlignment fCaptionAlignment = taCenter;
    TScaleUnitAnchor fCaptionAnchor = uaSclTopLft;
    TColor fColorScale = clBlack;
    TDTLabel fDateFormat;
    int fDecPlaces = -2;
    TFont fFont;
    bool fLogarithmic = false;
    TFigType fLabelType = ftNum;
    int fMinTicks = 3;
    double fMinRange = 1e-10;
    double fRangeLow = 0;
    double fRangeHigh = 1;
    bool fShortTicks = true;
    QString fScaleInscript;
    int fScalePos = 0;
    QString fUserTickText;
    bool fVisible = false;
    const TComponent* fOwner = nullptr;
    int fQuiet = 0;        // > 0: notifications of the sub-objects are collected
    bool fPending = false; // a collected notification
};

class TScalePropsHoriz : public TScaleProps {
public:
    TScaleLocationHoriz ScaleLocation() const { return fLocation; }
    void SetScaleLocation(TScaleLocationHoriz v);

private:
    TScaleLocationHoriz fLocation = slBottom;
};

class TScalePropsVert : public TScaleProps {
public:
    TScaleLocationVert ScaleLocation() const { return fLocation; }
    void SetScaleLocation(TScaleLocationVert v);

private:
    TScaleLocationVert fLocation = slLeft;
};
