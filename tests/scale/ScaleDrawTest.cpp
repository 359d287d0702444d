// The draw passes on a canvas: tick pixels, label placement, caption, event and tick list.
#include "scale/ScaleDraw.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A draw pass with its own settings, transform and tick list.
struct Pass {
    TScaleSettings s;
    TScaleTransform t;
    TFont font;
    TDTLabel dates;
    TTickList ticks;
    TScaleTickDrawnEvent event;

    Pass(double low, double high, TScaleType type) {
        s.RangeLow = low;
        s.RangeHigh = high;
        s.ScaleType = type;
        s.Transparent = true;
    }
    void Draw(TCanvas* canvas, int baseline) {
        t.Update(s);
        canvas->SetFont(font);
        const TScaleDrawContext ctx{s, t, font, dates, ticks, nullptr, event};
        if (s.Horizontal())
            DrawHorizScale(ctx, canvas, baseline);
        else
            DrawVertScale(ctx, canvas, baseline);
    }
    int Px(double v) const { return t.ValueToPixel(s, v); }
};

// Pixels of text drawn at (x, y) with the default font, for comparing label positions.
std::set<std::pair<int, int>> TextPixels(int w, int h, int x, int y, const QString& text) {
    TestImage ref(w, h);
    ref.canvas.SetBrushStyle(bsClear);
    ref.canvas.TextOut(x, y, text);
    return ref.Marked();
}

struct Event {
    double value;
    int x, y;
};

} // namespace

TEST(ScaleDraw, HorizontalTicksPointAwayFromTheLabelsSide) {
    struct Case {
        TScaleType type;
        int baseline;
        int dir;
    };
    for (const Case& c : {Case{sctXB, 379, -1}, Case{sctXT, 20, +1}}) {
        SCOPED_TRACE(int(c.type));
        TestImage img(400, 400);
        Pass p(0, 100, c.type);
        p.s.LabelType = ftNoFigs;
        p.Draw(&img.canvas, c.baseline);
        // Labelled ticks 7 pixels long, minor ticks 4, the end pixel left out.
        for (int v = 0; v <= 100; v += 5) {
            const int x = p.Px(v);
            const int len = v % 20 == 0 ? 7 : 4;
            for (int i = 0; i < len; ++i)
                EXPECT_EQ(img.At(x, c.baseline + c.dir * i), clBlack) << v << " " << i;
            EXPECT_EQ(img.At(x, c.baseline + c.dir * len), clWhite) << v;
        }
        EXPECT_EQ(img.Marked().size(), 6u * 7 + 15u * 4);
    }
}

TEST(ScaleDraw, VerticalTicksAndLabelsBesideTheBaseline) {
    struct Case {
        TScaleType type;
        int baseline;
        int dir;
    };
    for (const Case& c : {Case{sctYL, 20, +1}, Case{sctYR, 379, -1}}) {
        SCOPED_TRACE(int(c.type));
        TestImage img(400, 400);
        Pass p(0, 100, c.type);
        p.s.ShortTicks = false;
        p.Draw(&img.canvas, c.baseline);
        const int y = p.Px(40);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(img.At(c.baseline + c.dir * i, y), clBlack);
        EXPECT_EQ(img.At(c.baseline + c.dir * 6, y), clWhite);

        // The label "40" is vertically centred by the height of "0", 8 pixels from the baseline.
        const QString text = "40";
        const int h0 = img.canvas.TextHeight("0");
        const int left =
            c.type == sctYL ? c.baseline + 8 : c.baseline - img.canvas.TextWidth(text) - 8;
        TestImage ref(400, 400);
        ref.canvas.SetBrushStyle(bsClear);
        ref.canvas.TextOut(left, y - h0 / 2, text);
        const auto textPixels = ref.Marked();
        ASSERT_FALSE(textPixels.empty());
        for (const auto& [x, yy] : textPixels) EXPECT_EQ(img.At(x, yy), ref.At(x, yy));
    }
}

TEST(PlaceHorizLabel, CentredButKeptInsideTheControl) {
    // On a control 200 pixels wide a label is centred on its tick, starts no further left than
    // pixel 2 and, once it would reach pixel 198 (Width - 2), ends there instead. Tick positions
    // and expected left edges are given per case in terms of the text's width w and its half
    // width h2 = w div 2.
    struct Case {
        const char* name;
        TScaleType type;
        const char* text;
        int (*x)(int h2);
        int (*left)(int w, int h2);
    };
    const Case cases[] = {
        {"centred below", sctXT, "100", [](int) { return 100; },
         [](int, int h2) { return 100 - h2; }},
        {"centred above", sctXB, "100", [](int) { return 100; },
         [](int, int h2) { return 100 - h2; }},
        {"near the left edge it starts at pixel 2", sctXT, "1000", [](int) { return 4; },
         [](int, int) { return 2; }},
        {"centred just reaching pixel 2", sctXT, "1000", [](int h2) { return h2 + 2; },
         [](int, int) { return 2; }},
        {"centred one pixel further right", sctXB, "1000", [](int h2) { return h2 + 3; },
         [](int, int) { return 3; }},
        {"near the right edge it ends at pixel 198", sctXB, "1000", [](int) { return 195; },
         [](int, int h2) { return 198 - 2 * h2; }},
        {"a tick one pixel past the centred limit", sctXT, "1000", [](int h2) { return 199 - h2; },
         [](int, int h2) { return 198 - 2 * h2; }},
        {"still centred two pixels before it", sctXT, "1000", [](int h2) { return 197 - h2; },
         [](int, int h2) { return 197 - 2 * h2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage img(200, 100);
        img.canvas.SetBrushStyle(bsClear);
        TScaleSettings s;
        s.Width = 200;
        s.ScaleType = c.type;
        const QString text = QString::fromLatin1(c.text);
        const int w = img.canvas.TextWidth(text);
        const int h = img.canvas.TextHeight(text);
        ASSERT_GT(w, 10);
        PlaceHorizLabel(img.canvas, s, c.x(w / 2), 50, text);
        // Below the baseline of a scale at the top, above it at the bottom, 7 pixels away.
        const int top = c.type == sctXT ? 57 : 43 - h;
        EXPECT_EQ(img.Marked(), TextPixels(200, 100, c.left(w, w / 2), top, text));
    }
}

TEST(ScaleDraw, CaptionFollowsAnchorAndAlignment) {
    struct Case {
        const char* name;
        TScaleType type;
        TScaleUnitAnchor anchor;
        TAlignment align;
        int baseline;
        int x, y; // before the alignment shift
    };
    const Case cases[] = {
        {"centre of a horizontal axis", sctXB, uaSclCenter, taCenter, 379, 4 + 20 + 180, 383},
        {"start, left-justified", sctXT, uaSclTopLft, taLeftJustify, 20, 24, 24},
        {"end, right-justified", sctXB, uaSclBotRgt, taRightJustify, 379, 4 + 380, 383},
        {"vertical top", sctYL, uaSclTopLft, taLeftJustify, 20, 24, 24},
        {"vertical centre", sctYR, uaSclCenter, taCenter, 379, 383, 4 + 20 + 180},
        {"vertical bottom", sctYL, uaSclBotRgt, taRightJustify, 20, 24, 4 + 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage img(420, 420);
        img.canvas.SetBrushStyle(bsClear);
        TScaleSettings s;
        s.ScaleType = c.type;
        s.Caption = "Volts";
        s.CaptionAnchor = c.anchor;
        s.CaptionAlignment = c.align;
        DrawScaleCaption(img.canvas, s, c.baseline);
        const int tw = img.canvas.TextWidth(s.Caption);
        const int x = c.align == taRightJustify ? c.x - tw
                      : c.align == taCenter     ? c.x - tw / 2
                                                : c.x;
        EXPECT_EQ(img.Marked(), TextPixels(420, 420, x, c.y, s.Caption));
    }
    TestImage empty(50, 50);
    TScaleSettings s;
    DrawScaleCaption(empty.canvas, s, 10);
    EXPECT_TRUE(empty.Marked().empty());
}

TEST(ScaleDraw, EventReportsEveryTickWithItsPixel) {
    struct Case {
        TScaleType type;
        int baseline;
    };
    for (const Case& c : {Case{sctXB, 379}, Case{sctYR, 379}}) {
        SCOPED_TRACE(int(c.type));
        TestImage img(400, 400);
        Pass p(0, 100, c.type);
        std::vector<Event> events;
        p.event = [&](QObject*, TCanvas*& canvas, TScaleType type, double v, int x, int y) {
            EXPECT_EQ(canvas, &img.canvas);
            EXPECT_EQ(type, c.type);
            events.push_back({v, x, y});
        };
        p.Draw(&img.canvas, c.baseline);
        ASSERT_EQ(events.size(), 27u); // 21 minor and 6 labelled ticks
        for (const Event& e : events) {
            const bool horiz = c.type == sctXB;
            EXPECT_EQ(horiz ? e.x : e.y, p.Px(e.value));
            EXPECT_EQ(horiz ? e.y : e.x, c.baseline);
        }
        EXPECT_EQ(events[21].value, 0);
    }
}

TEST(ScaleDraw, HandlerCanReplaceTheCanvasForTheRestOfThePass) {
    // Horizontal labelled ticks report after their label, vertical ones before it: the label
    // of the tick whose event swaps the canvas lands on the old canvas only when horizontal.
    struct Case {
        TScaleType type;
        bool firstLabelOnOld;
    };
    for (const Case& c : {Case{sctXT, true}, Case{sctYL, false}}) {
        SCOPED_TRACE(int(c.type));
        TestImage first(400, 400), second(400, 400);
        Pass p(0, 100, c.type);
        p.s.ShortTicks = false;
        p.s.Caption = "Caption";
        int calls = 0;
        p.event = [&](QObject*, TCanvas*& canvas, TScaleType, double, int, int) {
            if (++calls == 1) canvas = &second.canvas;
        };
        p.Draw(&first.canvas, 20);
        // Only the first tick (and its label when horizontal) is on the first canvas.
        const int tick = p.Px(0);
        const bool horiz = c.type == sctXT;
        int onFirst = 0;
        for (const auto& px : first.Marked()) {
            const int along = horiz ? px.first : px.second;
            EXPECT_LE(std::abs(along - tick), 12);
            ++onFirst;
        }
        EXPECT_EQ(onFirst > 6, c.firstLabelOnOld);
        // The other ticks and the caption went to the replacement.
        const int next = p.Px(20);
        EXPECT_EQ(horiz ? second.At(next, 20) : second.At(20, next), clBlack);
        EXPECT_GT(second.Marked().size(), 100u);
    }
}

TEST(ScaleDraw, TickListHoldsAtMostFiftyValues) {
    TestImage img(400, 400);
    Pass p(0, 100, sctXB);
    p.s.MinTicks = 10; // distance 10, minor ticks every 2: 51 of them
    int events = 0;
    p.event = [&](QObject*, TCanvas*&, TScaleType, double, int, int) { ++events; };
    p.Draw(&img.canvas, 379);
    EXPECT_EQ(events, 51 + 11);
    EXPECT_EQ(p.ticks.NumTicks(), 50);
    EXPECT_EQ(p.ticks.TickPos(1), 0);
    EXPECT_NEAR(p.ticks.TickPos(50), 98, 1e-12);
    EXPECT_EQ(p.ticks.TickPos(51), 0);
    EXPECT_EQ(p.ticks.TickPos(0), 0);
    // The 51st minor tick (100) is drawn all the same.
    EXPECT_EQ(img.At(p.Px(100), 376), clBlack);

    // Each pass starts a new list.
    p.s.ShortTicks = false;
    p.Draw(&img.canvas, 379);
    EXPECT_EQ(p.ticks.NumTicks(), 11);
    EXPECT_NEAR(p.ticks.TickPos(11), 100, 1e-12);
}

TEST(ScaleDraw, LabelBackgroundFollowsTransparency) {
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        TestImage img(400, 100);
        img.canvas.SetBrushColor(clRed);
        Pass p(0, 100, sctXT);
        p.s.Transparent = transparent;
        p.s.Width = 400;
        p.s.Height = 100;
        p.Draw(&img.canvas, 20);
        EXPECT_EQ(img.OfColor(clRed).empty(), transparent);
        EXPECT_EQ(img.canvas.BrushStyle(), transparent ? bsClear : bsSolid);
    }
}

TEST(ScaleDraw, PrinterCanvasScalesTheFontToItsResolution) {
    TestImage img(400, 400);
    img.canvas.SetPrinter(true, 192); // twice the screen resolution
    Pass p(0, 100, sctXB);
    p.font.SetSize(13);
    p.Draw(&img.canvas, 379);
    EXPECT_EQ(img.canvas.Font().Size(), 26);
}
