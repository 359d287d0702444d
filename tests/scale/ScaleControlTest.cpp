// The scale control: defaults, write rules, painting, embedding and copying.
#include "common/TestSupport.h"
#include "scale/Scale.h"
#include "scale/ScaleError.h"

#include <QTest>
#include <cfloat>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colour of one pixel of the scale's own image, read after a paint.
TColor At(TScale& s, int x, int y) {
    return RgbToColor(s.ScreenImage().pixel(x, y));
}
// Alpha of one pixel; 0 where a transparent scale drew nothing.
int Alpha(TScale& s, int x, int y) {
    return qAlpha(s.ScreenImage().pixel(x, y));
}

// Counts the paints of a scale through its after-rendering event.
struct PaintCounter {
    int count = 0;
    // Installing the counter replaces any handler already in OnAfterScaleRendered; the lambda
    // holds this, so the counter must stay alive and in place while the scale can still paint.
    explicit PaintCounter(TScale& s) {
        s.OnAfterScaleRendered = [this](QObject*, TCanvas*) { ++count; };
    }
};

} // namespace

TEST(ScaleControl, NewScaleDefaults) {
    TScale s;
    EXPECT_EQ(s.width(), 400);
    EXPECT_EQ(s.height(), 400);
    EXPECT_EQ(s.Caption(), "");
    EXPECT_EQ(s.CaptionPosX(), 4);
    EXPECT_EQ(s.CaptionPosY(), 4);
    EXPECT_EQ(s.CaptionAlignment(), taCenter);
    EXPECT_EQ(s.CaptionAnchor(), uaSclTopLft);
    EXPECT_EQ(s.ColorBackGnd(), clBtnFace);
    EXPECT_EQ(s.ColorScale(), clBlack);
    EXPECT_EQ(s.ColorScheme(), csBWG);
    EXPECT_EQ(s.DecPlaces(), -2);
    EXPECT_EQ(s.FrameStyle(), fsLowered);
    EXPECT_EQ(s.LabelType(), ftNum);
    EXPECT_FALSE(s.Logarithmic());
    EXPECT_EQ(s.MarginTop(), 20);
    EXPECT_EQ(s.MarginBottom(), 20);
    EXPECT_EQ(s.MarginLeft(), 20);
    EXPECT_EQ(s.MarginRight(), 20);
    EXPECT_EQ(s.MinTicks(), 3);
    EXPECT_EQ(s.NumTicks(), 0);
    EXPECT_EQ(s.RangeLow(), 0);
    EXPECT_EQ(s.RangeHigh(), 100);
    EXPECT_TRUE(s.ShortTicks());
    EXPECT_TRUE(s.ShowBaseLine());
    EXPECT_EQ(s.ScaleInscript(), "");
    EXPECT_EQ(s.ScaleType(), sctXB);
    EXPECT_FALSE(s.Transparent());
    EXPECT_EQ(s.UserTickText(), "");
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(s.Suspended());
    EXPECT_FALSE(s.Embedded());
    EXPECT_EQ(s.ExternalCanvas(), nullptr);
    const TDTLabel& d = s.DateFormat();
    EXPECT_EQ(d.TimeFormat(), tfHHMMSS);
    EXPECT_EQ(d.DateSeparator(), QLatin1Char('-'));
    EXPECT_EQ(d.TimeSeparator(), QLatin1Char(':'));
    EXPECT_EQ(d.YearLength(), ylYYYY);
    EXPECT_TRUE(d.MonthName());
    EXPECT_EQ(d.DateForTime(), dtOnePerDay);
    EXPECT_EQ(d.DateOrder(), doDDMMYY);
    // The transform is ready at once.
    EXPECT_EQ(s.ValueToPixel(0), 20);
    EXPECT_EQ(s.ValueToPixel(100), 379);
}

TEST(ScaleControl, PublishedPropertiesAreReachableByName) {
    TScale s;
    // setProperty returns true only for a declared property, so these lines check the names as
    // well as the values.
    EXPECT_TRUE(s.setProperty("Caption", QStringLiteral("BF_Time")));
    EXPECT_EQ(s.Caption(), "BF_Time");
    EXPECT_TRUE(s.setProperty("UserTickText", QStringLiteral("a|b")));
    EXPECT_EQ(s.property("UserTickText").toString(), "a|b");
    EXPECT_TRUE(s.setProperty("RangeHigh", 50.0));
    EXPECT_EQ(s.RangeHigh(), 50);
    EXPECT_EQ(s.property("NumTicks").toInt(), s.NumTicks());
}

TEST(ScaleControl, WritesAreLimitedAndKeepTheRangeNonEmpty) {
    struct Case {
        const char* name;
        std::function<void(TScale&)> write;
        // Checked on the scale after the write. Rows show the limits: DecPlaces held to -3..12,
        // MinTicks to 2..10, negative margins raised to 0 with the transform following at once,
        // and ftTime setting DecPlaces to 4. Equal ends push the other end one unit away: low 100
        // onto high 100 gives high 101, high 0 onto low 0 gives low -1. Reversed ranges are kept;
        // NaN and infinite writes are ignored.
        std::function<bool(const TScale&)> holds;
    };
    const Case cases[] = {
        {"RangeLow onto RangeHigh", [](TScale& s) { s.SetRangeLow(100); },
         [](const TScale& s) { return s.RangeLow() == 100 && s.RangeHigh() == 101; }},
        {"RangeHigh onto RangeLow", [](TScale& s) { s.SetRangeHigh(0); },
         [](const TScale& s) { return s.RangeLow() == -1 && s.RangeHigh() == 0; }},
        {"RangeLow onto a huge RangeHigh",
         [](TScale& s) {
             // 1e20 + 1 rounds back to 1e20 in double, so the check asks only for a strictly
             // larger high end.
             s.SetRangeHigh(1e20);
             s.SetRangeLow(1e20);
         },
         [](const TScale& s) { return s.RangeLow() == 1e20 && s.RangeHigh() > 1e20; }},
        {"RangeHigh onto a huge RangeLow",
         [](TScale& s) {
             s.SetRangeLow(-1e20);
             s.SetRangeHigh(-1e20);
         },
         [](const TScale& s) { return s.RangeLow() < -1e20 && s.RangeHigh() == -1e20; }},
        {"RangeLow onto the largest RangeHigh",
         [](TScale& s) {
             // DBL_MAX cannot grow, so the low end is moved below it instead.
             s.SetRangeHigh(DBL_MAX);
             s.SetRangeLow(DBL_MAX);
         },
         [](const TScale& s) { return s.RangeLow() < DBL_MAX && s.RangeHigh() == DBL_MAX; }},
        {"reversed range", [](TScale& s) { s.SetRangeLow(200); },
         [](const TScale& s) { return s.RangeLow() == 200 && s.RangeHigh() == 100; }},
        {"RangeLow not a number", [](TScale& s) { s.SetRangeLow(qQNaN()); },
         [](const TScale& s) { return s.RangeLow() == 0; }},
        {"RangeHigh infinite", [](TScale& s) { s.SetRangeHigh(qInf()); },
         [](const TScale& s) { return s.RangeHigh() == 100; }},
        {"DecPlaces 20", [](TScale& s) { s.SetDecPlaces(20); },
         [](const TScale& s) { return s.DecPlaces() == 12; }},
        {"DecPlaces -9", [](TScale& s) { s.SetDecPlaces(-9); },
         [](const TScale& s) { return s.DecPlaces() == -3; }},
        {"MinTicks 1", [](TScale& s) { s.SetMinTicks(1); },
         [](const TScale& s) { return s.MinTicks() == 2; }},
        {"MinTicks 50", [](TScale& s) { s.SetMinTicks(50); },
         [](const TScale& s) { return s.MinTicks() == 10; }},
        {"MarginLeft -5", [](TScale& s) { s.SetMarginLeft(-5); },
         [](const TScale& s) { return s.MarginLeft() == 0 && s.ValueToPixel(0) == 0; }},
        {"MarginBottom -1", [](TScale& s) { s.SetMarginBottom(-1); },
         [](const TScale& s) { return s.MarginBottom() == 0; }},
        {"LabelType ftTime", [](TScale& s) { s.SetLabelType(ftTime); },
         [](const TScale& s) { return s.LabelType() == ftTime && s.DecPlaces() == 4; }},
        {"LabelType ftDateTime",
         [](TScale& s) {
             // Low 1 makes the range positive, so logarithmic is taken before the date/time label
             // type turns it off; ValueToPixel(1) == 20 shows the linear transform from the new
             // low end.
             s.SetRangeLow(1);
             s.SetLogarithmic(true);
             s.SetLabelType(ftDateTime);
         },
         [](const TScale& s) { return !s.Logarithmic() && s.ValueToPixel(1) == 20; }},
        {"ScaleType", [](TScale& s) { s.SetScaleType(sctYL); },
         [](const TScale& s) { return s.ValueToPixel(100) == 20 && s.ValueToPixel(0) == 379; }},
    };
    for (const Case& c : cases) {
        // A fresh scale per row, so each write starts from the defaults.
        TScale s;
        c.write(s);
        EXPECT_TRUE(c.holds(s)) << c.name;
    }
}

TEST(ScaleControl, LogarithmicIsCheckedOnlyAfterLoading) {
    TScale runtime; // never loaded: accepts, and keeps the linear transform meanwhile
    runtime.SetLogarithmic(true);
    EXPECT_TRUE(runtime.Logarithmic());
    // K stays 3.59, the linear 359 pixels per 100 units, even though Logarithmic reads true.
    EXPECT_EQ(double(runtime.Transform().K), 3.59);
    runtime.Paint(); // a logarithmic axis through 0 has no ticks (and must not hang)
    EXPECT_EQ(runtime.NumTicks(), 0);
    runtime.SetRangeLow(1);
    runtime.SetRangeHigh(1000);
    // On a log axis from 1 to 1000, 10 lies a third of the way: 20 + 359 / 3 = 139.7, rounded to
    // 140.
    EXPECT_EQ(runtime.ValueToPixel(10), 140);

    TScale loaded;
    {
        // The scale counts as loading for this block; once it closes, Logarithmic writes are
        // checked again.
        TLoadingScope loading(loaded);
        loaded.SetLogarithmic(true); // stored unchecked while loading
        EXPECT_TRUE(loaded.Logarithmic());
        loaded.SetLogarithmic(false);
    }
    loaded.SetLogarithmic(true); // range 0..100: ignored
    EXPECT_FALSE(loaded.Logarithmic());
    // 1e-100 makes the whole range positive, so logarithmic is accepted.
    loaded.SetRangeLow(1e-100);
    loaded.SetLogarithmic(true);
    EXPECT_TRUE(loaded.Logarithmic());
    loaded.SetLogarithmic(false);
    loaded.SetLabelType(ftDateTime);
    loaded.SetLogarithmic(true); // not on a calendar axis
    EXPECT_FALSE(loaded.Logarithmic());
}

TEST(ScaleControl, TransformWaitsForTheEndOfLoading) {
    TScale s;
    {
        TLoadingScope loading(s);
        s.SetRangeHigh(1000);
        EXPECT_EQ(s.ValueToPixel(100), 379); // still the old mapping
    }
    // After the block closes the transform is built from 0..1000, so 1000 lands on 379.
    EXPECT_EQ(s.ValueToPixel(1000), 379);
}

TEST(ScaleControl, NewScalePaintsBaselineTicksLabelsAndFrame) {
    TScale s;
    s.Paint();
    // Baseline at y = 400 - 20 - 1 from x = 20 to 379 (the last pixel is the tick at 100).
    for (int x = 20; x <= 379; ++x) ASSERT_EQ(At(s, x, 379), clBlack) << x;
    const TColor face = ResolveColor(clBtnFace);
    EXPECT_EQ(At(s, 19, 379), face);
    EXPECT_EQ(At(s, 380, 379), face);
    // Ticks above it: a labelled tick at 0 and a minor one at 5.
    for (int y = 373; y <= 379; ++y) EXPECT_EQ(At(s, 20, y), clBlack);
    EXPECT_EQ(At(s, 20, 372), face);
    // The short tick at 5 sits at 20 + 5 × 3.59 = 37.95, pixel 38, and is four pixels tall,
    // 376..379.
    EXPECT_EQ(At(s, 38, 376), clBlack);
    EXPECT_EQ(At(s, 38, 375), face);
    // Labels above the ticks; nothing below the baseline but the background and frame.
    int labelPixels = 0;
    // Counts any non-background pixel in the band above the ticks; more than 30 shows labels were
    // drawn without fixing their shapes.
    for (int y = 340; y < 372; ++y)
        for (int x = 2; x < 398; ++x) labelPixels += At(s, x, y) != face;
    EXPECT_GT(labelPixels, 30);
    // Rows 380..397 and columns 2..397 lie inside the two-pixel frame.
    for (int y = 380; y < 398; ++y)
        for (int x = 2; x < 398; ++x) ASSERT_EQ(At(s, x, y), face);
    // Lowered frame, shaded like a hole: grey outside and black inside at the top and left,
    // white outside and silver inside at the bottom and right.
    EXPECT_EQ(At(s, 0, 0), 0x808080u);
    EXPECT_EQ(At(s, 0, 200), 0x808080u);
    EXPECT_EQ(At(s, 200, 0), 0x808080u);
    EXPECT_EQ(At(s, 1, 200), clBlack);
    EXPECT_EQ(At(s, 200, 1), clBlack);
    EXPECT_EQ(At(s, 399, 200), clWhite);
    EXPECT_EQ(At(s, 200, 399), clWhite);
    EXPECT_EQ(At(s, 398, 200), clSilver);
    EXPECT_EQ(At(s, 200, 398), clSilver);
    EXPECT_EQ(Alpha(s, 200, 200), 255);
    // The tick list of the pass: 21 minor ticks.
    EXPECT_EQ(s.NumTicks(), 21);
    EXPECT_EQ(s.TickPos(2), 5);
}

TEST(ScaleControl, ColorSchemeChoosesTheFrameShading) {
    TScale s;
    s.SetColorScheme(csSystem);
    s.Paint();
    EXPECT_EQ(At(s, 0, 200), ResolveColor(clBtnShadow));
    EXPECT_EQ(At(s, 399, 200), ResolveColor(clBtnHighlight));
    EXPECT_EQ(At(s, 1, 200), clBlack);
    // No Paint call: on an opaque scale the write repaints by itself, so the new shading is
    // already in the image.
    s.SetColorScheme(csBWG);
    EXPECT_EQ(At(s, 0, 200), 0x808080u);
    EXPECT_EQ(At(s, 399, 200), clWhite);
    // Raised reverses the shading: light outside at the top and left, dark outside at the bottom
    // and right.
    s.SetFrameStyle(fsRaised);
    EXPECT_EQ(At(s, 0, 200), clWhite);
    EXPECT_EQ(At(s, 1, 200), clSilver);
    EXPECT_EQ(At(s, 398, 200), 0x808080u);
    EXPECT_EQ(At(s, 399, 200), clBlack);
    s.SetFrameStyle(fsNone);
    EXPECT_EQ(At(s, 399, 200), ResolveColor(clBtnFace));
}

TEST(ScaleControl, TransparentScaleDrawsOnlyItsLines) {
    TScale s;
    s.SetColorScale(clRed);
    s.SetTransparent(true);
    s.Paint();
    EXPECT_EQ(Alpha(s, 200, 200), 0);
    EXPECT_EQ(Alpha(s, 0, 0), 0); // no frame
    EXPECT_EQ(At(s, 200, 379), clRed);
    EXPECT_EQ(Alpha(s, 200, 379), 255);
    // Without the baseline only the ticks stay; x 201 lies on no tick, so it turns transparent.
    s.SetShowBaseLine(false);
    s.Paint();
    EXPECT_EQ(Alpha(s, 201, 379), 0);
    EXPECT_EQ(At(s, 20, 379), clRed); // the tick at 0 remains
}

TEST(ScaleControl, RepaintRule) {
    // Opaque: every write paints at once.
    TScale opaque;
    PaintCounter op(opaque);
    opaque.SetCaption("x");
    opaque.SetMinTicks(4);
    // Two changed writes, two paints.
    EXPECT_EQ(op.count, 2);
    // clBlack is already the scale colour and ShortTicks is already true, so neither write paints.
    opaque.SetColorScale(clBlack); // unchanged: nothing
    opaque.SetShortTicks(true);
    EXPECT_EQ(op.count, 2);

    // Transparent standalone: invalidated, painted when the widget is drawn.
    TScale transparent;
    transparent.SetTransparent(true);
    // The counter is installed after SetTransparent, so any paint from that write is not counted.
    PaintCounter tp(transparent);
    transparent.SetCaption("x");
    EXPECT_EQ(tp.count, 0);
    transparent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&transparent));
    // Once exposed, repaint() draws the widget now, and that draws the scale.
    transparent.repaint();
    EXPECT_GE(tp.count, 1);
    transparent.hide();

    // Transparent embedded: painted at once.
    TScale embedded;
    embedded.SetTransparent(true);
    embedded.SetEmbedded(true);
    PaintCounter ep(embedded);
    embedded.SetCaption("x");
    // An embedded transparent scale paints on the write itself.
    EXPECT_EQ(ep.count, 1);
}

TEST(ScaleControl, SuspendedScaleIsDrawnOnlyByPaintNow) {
    TScale s;
    PaintCounter pc(s);
    s.SetSuspended(true);
    s.SetRangeHigh(50);
    // While suspended, Paint does nothing.
    s.Paint();
    EXPECT_EQ(pc.count, 0);
    // PaintNow draws despite the suspension and leaves the flag set.
    s.PaintNow();
    EXPECT_EQ(pc.count, 1);
    EXPECT_TRUE(s.Suspended());
    s.SetSuspended(true); // unchanged
    EXPECT_EQ(pc.count, 1);
    s.SetSuspended(false);
    // Leaving the suspended state paints once; writing the same state again paints nothing.
    EXPECT_EQ(pc.count, 2);
    s.SetSuspended(false);
    EXPECT_EQ(pc.count, 2);
}

TEST(ScaleControl, HiddenScaleIsDrawnAtDesignTimeUnlessEmbedded) {
    struct Case {
        bool designing, embedded;
        int paints;
    };
    // Only the designing, non-embedded scale paints while hidden.
    for (const Case& c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}, Case{false, true, 0}}) {
        TScale s;
        s.SetEmbedded(c.embedded);
        s.SetDesigning(c.designing);
        s.SetVisible(false);
        EXPECT_FALSE(s.Visible());
        PaintCounter pc(s);
        s.PaintNow();
        EXPECT_EQ(pc.count, c.paints) << c.designing << c.embedded;
    }
}

TEST(ScaleControl, EmbeddedEngineIsNeverShown) {
    QWidget chart;
    chart.resize(300, 200);
    // Owned by chart through the Qt parent, which deletes it.
    auto* engine = new TScale(&chart);
    engine->SetSuspended(true);
    engine->SetEmbedded(true);
    engine->SetVisible(true);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    // isVisible is the widget's state, Visible the property; an embedded scale keeps its widget
    // hidden even after show() while the property reads true.
    EXPECT_FALSE(engine->isVisible());
    EXPECT_TRUE(engine->Visible());
    engine->show();
    EXPECT_FALSE(engine->isVisible());
    EXPECT_TRUE(engine->Visible());

    TScale standalone(&chart);
    standalone.SetVisible(false);
    // For a scale that is not embedded, the property drives the widget's hidden state.
    EXPECT_TRUE(standalone.isHidden());
    standalone.SetVisible(true);
    EXPECT_TRUE(standalone.isVisible());

    TScale parentless;
    parentless.SetVisible(false);
    parentless.SetVisible(true);
    EXPECT_TRUE(parentless.Visible());
    // The property turns true, yet the widget stays unshown.
    EXPECT_FALSE(parentless.isVisible()); // no window of its own
}

TEST(ScaleControl, ExternalCanvasOffsetsActAcrossTheAxis) {
    struct Case {
        TScaleType type;
        int ox, oy;
        int bx, by; // a baseline pixel expected on the target
    };
    // On sctXB the baseline pixel at (200, 10 + 379) shows the y offset added and the x offset
    // dropped; the vertical types take only the x offset, as sctYL's baseline at x 30 + 20.
    const Case cases[] = {
        {sctXB, 30, 10, 200, 10 + 400 - 20 - 1}, // x offset ignored, y added
        {sctXT, 30, 10, 20, 10 + 20},
        {sctYL, 30, 10, 30 + 20, 20}, // x added, y offset ignored
        {sctYR, 30, 10, 30 + 379, 379},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TestImage target(500, 500);
        TScale s;
        s.SetTransparent(true);
        s.SetEmbedded(true);
        // Suspended, so only the PaintNow below draws, once, onto the target.
        s.SetSuspended(true);
        s.SetScaleType(c.type);
        s.SetExternalCanvas(&target.canvas, c.ox, c.oy);
        s.PaintNow();
        EXPECT_EQ(target.At(c.bx, c.by), clBlack);
        // Vertical scales also record their labelled ticks.
        EXPECT_EQ(s.NumTicks(), c.type <= sctXT ? 21 : 27);
        // The target's far corner keeps its white, so nothing is drawn outside the scale's area.
        EXPECT_EQ(target.At(499, 499), clWhite);
    }
}

TEST(ScaleControl, OpaqueScaleIsCopiedToTheExternalCanvasAtTheOffset) {
    TestImage target(500, 500);
    TScale s;
    TCanvas* before = nullptr;
    s.OnBeforeScaleRendered = [&](QObject* sender, TCanvas* c) {
        EXPECT_EQ(sender, &s);
        before = c;
    };
    s.SetExternalCanvas(&target.canvas, 50, 60);
    s.Paint();
    // The event receives the external canvas, not the scale's own image.
    EXPECT_EQ(before, &target.canvas);
    // The frame's corners: grey and black at the top left, silver inside the bottom right.
    EXPECT_EQ(target.At(50, 60), 0x808080u);
    EXPECT_EQ(target.At(51, 61), clBlack);
    // 448 = 50 + 398 and 458 = 60 + 398: the inner frame pixel of a 400-pixel image copied to (50,
    // 60).
    EXPECT_EQ(target.At(448, 458), clSilver);
    // The baseline at y 379 moves to 60 + 379.
    EXPECT_EQ(target.At(250, 60 + 379), clBlack);
    EXPECT_EQ(target.At(250, 250), ResolveColor(clBtnFace));
    EXPECT_EQ(target.At(49, 59), clWhite); // outside: untouched
    EXPECT_EQ(target.At(450, 460), clWhite);
    // The copy leaves the target canvas set to the scale's font.
    EXPECT_EQ(target.canvas.Font().Name(), s.Font().Name());
}

TEST(ScaleControl, SetBoundsResizesAndRecomputes) {
    TScale s;
    PaintCounter pc(s);
    s.SetBounds(5, 6, 200, 100);
    EXPECT_EQ(s.geometry(), QRect(5, 6, 200, 100));
    // 200 - 20 - 1 = 179 for the new width.
    EXPECT_EQ(s.ValueToPixel(100), 179);
    // The whole bounds change causes a single paint.
    EXPECT_EQ(pc.count, 1);
    EXPECT_EQ(s.ScreenImage().size(), QSize(200, 100));
    EXPECT_EQ(At(s, 100, 79), clBlack); // baseline at 100 - 20 - 1
    s.SetBounds(0, 0, 10, 10);          // no usable length: no crash, the middle of the control
    // With 10×10 the 20-pixel margins leave no length; values then map to the control's middle, 5.
    EXPECT_EQ(s.ValueToPixel(50), 5);
}

TEST(ScaleControl, DateFormatIsCopiedIntoTheOwnSettings) {
    TScale s;
    PaintCounter pc(s);
    TDTLabel other;
    other.SetDateOrder(doYYMMDD);
    other.SetDateSeparator(QLatin1Char('/'));
    s.SetDateFormat(other);
    // SetDateFormat copies the settings; the scale keeps its own object.
    EXPECT_NE(&s.DateFormat(), &other);
    EXPECT_EQ(s.DateFormat().DateOrder(), doYYMMDD);
    EXPECT_EQ(s.DateFormat().DateSeparator(), QLatin1Char('/'));
    EXPECT_EQ(pc.count, 1);
    // The scale's own settings object repaints the scale when changed through DateFormat().
    s.DateFormat().SetTimeFormat(tfAMPM); // changes of the own object repaint
    EXPECT_EQ(pc.count, 2);
}

TEST(ScaleControl, FontChangesRepaint) {
    TScale s;
    PaintCounter pc(s);
    TFont f;
    f.SetSize(20);
    s.SetFont(f);
    EXPECT_EQ(s.Font().Size(), 20);
    // At least one paint; a font change may cause more.
    EXPECT_GE(pc.count, 1);
}

TEST(ScaleControl, AssignCopiesSettingsButNotFontSizeOrRenderingEvents) {
    TestImage canvas(600, 600);
    TScale src;
    int tickEvents = 0;
    src.OnScaleTickDrawn = [&](QObject*, TCanvas*&, TScaleType, double, int, int) { ++tickEvents; };
    src.OnAfterScaleRendered = [](QObject*, TCanvas*) {};
    src.SetRangeLow(-5);
    src.SetRangeHigh(5);
    src.SetCaption("Volts");
    src.SetDecPlaces(3);
    src.SetFrameStyle(fsRaised);
    src.SetColorScheme(csSystem);
    src.SetScaleType(sctYL);
    src.SetMarginTop(7);
    src.SetUserTickText("a|b");
    src.SetScaleInscript("&V");
    src.DateFormat().SetDateOrder(doMMDDYY);
    src.Font().SetSize(30);
    src.SetExternalCanvas(&canvas.canvas, 3, 4);
    src.SetSuspended(true);
    src.SetBounds(0, 0, 300, 200);
    src.PaintNow();
    ASSERT_GT(src.NumTicks(), 0);
    // Reset so the count below comes only from the copy's paint.
    tickEvents = 0;

    TScale dst;
    // Set before Assign to show the embedded flag survives the copy.
    dst.SetEmbedded(true);
    dst.Assign(&src);
    EXPECT_EQ(dst.RangeLow(), -5);
    EXPECT_EQ(dst.RangeHigh(), 5);
    EXPECT_EQ(dst.Caption(), "Volts");
    EXPECT_EQ(dst.DecPlaces(), 3);
    EXPECT_EQ(dst.FrameStyle(), fsRaised);
    EXPECT_EQ(dst.ColorScheme(), csSystem);
    EXPECT_EQ(dst.ScaleType(), sctYL);
    EXPECT_EQ(dst.MarginTop(), 7);
    EXPECT_EQ(dst.UserTickText(), "a|b");
    EXPECT_EQ(dst.ScaleInscript(), "&V");
    EXPECT_EQ(dst.DateFormat().DateOrder(), doMMDDYY);
    EXPECT_EQ(dst.ExternalCanvas(), &canvas.canvas);
    EXPECT_TRUE(dst.Suspended());
    // Equal even though dst keeps its 400×400 size, so the tick list and transform come across
    // with the settings rather than from dst's own size.
    EXPECT_EQ(dst.NumTicks(), src.NumTicks());
    EXPECT_EQ(dst.TickPos(1), src.TickPos(1));
    EXPECT_EQ(dst.Transform().K, src.Transform().K);
    // Not copied: the size, the font, the rendering events and the embedded flag.
    EXPECT_EQ(dst.width(), 400);
    EXPECT_EQ(dst.Font().Size(), TFont().Size());
    EXPECT_FALSE(dst.OnAfterScaleRendered);
    EXPECT_TRUE(dst.Embedded());
    // The tick event handler is shared.
    dst.PaintNow();
    EXPECT_GT(tickEvents, 0);

    TScale viaAssignTo;
    src.AssignTo(&viaAssignTo);
    EXPECT_EQ(viaAssignTo.Caption(), "Volts");
}

TEST(ScaleControl, AssignFromAnotherKindOfObjectFails) {
    TScale s;
    QObject plain;
    try {
        // A plain QObject is not a TScale; the message names both classes.
        s.Assign(&plain);
        FAIL() << "no error";
    } catch (const EZOLError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a QObject to a TScale");
    }
    // A null source and AssignTo into a non-scale both throw EZOLScaleError.
    EXPECT_THROW(s.Assign(nullptr), EZOLScaleError);
    EXPECT_THROW(s.AssignTo(&plain), EZOLScaleError);
    // The failed calls leave the settings untouched.
    EXPECT_EQ(s.Caption(), ""); // unchanged
}

TEST(ScaleControl, CaptionOfANewScaleCentredUnderTheAxis) {
    TScale s;
    s.SetTransparent(true);
    s.SetShowBaseLine(false);
    // With these settings the rows below the axis hold only the caption, which the loop compares
    // pixel by pixel with a reference.
    s.SetLabelType(ftNoFigs);
    s.SetCaptionAnchor(uaSclCenter);
    s.SetCaption("Time");
    s.Paint();
    TestImage ref(400, 400);
    ref.canvas.SetBrushStyle(bsClear);
    ref.canvas.SetFont(s.Font());
    const int tw = ref.canvas.TextWidth("Time");
    // x = CaptionPosX 4 + left margin 20 + 180, half of the 360 pixels between the margins, minus
    // half the text width; y = baseline 379 + CaptionPosY 4.
    ref.canvas.TextOut(4 + 20 + 180 - tw / 2, 379 + 4, "Time");
    const auto expected = ref.Marked();
    ASSERT_FALSE(expected.empty());
    int below = 0;
    for (int y = 380; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (Alpha(s, x, y) != 0) {
                ++below;
                EXPECT_TRUE(expected.count({x, y})) << x << "," << y;
            }
    // Same count and every pixel in the set, so the caption has no extra and no missing pixels.
    EXPECT_EQ(below, int(expected.size()));
}

TEST(ScaleControl, LoadedComputesTheTransformAndPaints) {
    TScale s;
    PaintCounter pc(s);
    // BeginLoading and Loaded bracket the writes the way the loading scope does.
    s.BeginLoading();
    s.SetRangeLow(10);
    s.SetRangeHigh(20);
    // Stored unchecked while loading.
    s.SetLogarithmic(true);
    EXPECT_EQ(pc.count, 0); // no painting while loading
    // Loaded builds the transform and paints once; logarithmic stays since 10..20 is positive.
    s.Loaded();
    EXPECT_EQ(pc.count, 1);
    EXPECT_EQ(s.ValueToPixel(20), 379);
    EXPECT_TRUE(s.Logarithmic());
}

TEST(ScaleControl, MouseEventsReachTheHandlers) {
    TScale s;
    s.resize(200, 100);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QStringList log;
    // The button arrives as an enum; Qt::LeftButton prints as 1.
    s.OnMouseDown = [&](QObject* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(sender, &s);
        log << QStringLiteral("down %1 %2,%3").arg(int(b)).arg(x).arg(y);
    };
    s.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        log << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    s.OnClick = [&](QObject*) { log << "click"; };
    s.OnDblClick = [&](QObject*) { log << "double"; };
    s.OnMouseMove = [&](QObject*, Qt::KeyboardModifiers, int x, int y) {
        log << QStringLiteral("move %1,%2").arg(x).arg(y);
    };
    // mouseClick sends a press and a release at (10, 20), giving the down, up and click entries.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(&s, QPoint(30, 40));
    QTest::mouseDClick(&s, Qt::LeftButton, {}, QPoint(10, 20));
    // contains() ignores order, so extra events from the double click cannot fail the test.
    EXPECT_TRUE(log.contains("down 1 10,20"));
    EXPECT_TRUE(log.contains("up 10,20"));
    EXPECT_TRUE(log.contains("click"));
    EXPECT_TRUE(log.contains("move 30,40"));
    EXPECT_TRUE(log.contains("double"));
    s.hide();
}
