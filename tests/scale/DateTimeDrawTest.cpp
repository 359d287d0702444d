// Draw passes of duration and calendar axes: ticks, time and date labels and messages on
// pixels, compared with the same texts placed by hand.
#include "common/TestSupport.h"
#include "scale/DateTimeLabels.h"
#include "scale/ScaleDraw.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A transparent 400 x 400 axis with margins of 20 and its draw pass.
struct Pass {
    TScaleSettings s;
    TScaleTransform t;
    TFont font;
    TDTLabel dates;
    TTickList ticks;
    // Tests assign a handler here before Draw, and Draw passes it to the draw pass through the
    // context.
    TScaleTickDrawnEvent event;

    Pass(double low, double high, TScaleType type, TFigType labels) {
        s.RangeLow = low;
        s.RangeHigh = high;
        s.ScaleType = type;
        s.LabelType = labels;
        s.Transparent = true;
    }
    // This is the pixel row or column of the axis line. With 400 pixels and margins of 20 it is
    // 379 for sctXB and sctYR and 20 for sctXT and sctYL.
    int Baseline() const {
        switch (s.ScaleType) {
        case sctXB:
            return s.Height - s.MarginBottom - 1;
        case sctXT:
            return s.MarginTop;
        case sctYL:
            return s.MarginLeft;
        case sctYR:
            break;
        }
        return s.Width - s.MarginRight - 1;
    }
    void Draw(TCanvas* canvas) {
        // The transform is refreshed from the settings first. Px, which Reference uses after Draw,
        // then sees the current range, so a changed range needs another Draw before Reference is
        // called.
        t.Update(s);
        canvas->SetFont(font);
        const TScaleDrawContext ctx{s, t, font, dates, ticks, nullptr, event};
        if (s.Horizontal())
            DrawHorizScale(ctx, canvas, Baseline());
        else
            DrawVertScale(ctx, canvas, Baseline());
    }
    int Px(double v) const { return t.ValueToPixel(s, v); }
};

struct Expected {
    double value;
    QString label;
    QString date;
};

// The labelled ticks drawn by hand: a tick 7 (horizontal) or 6 (vertical) pixels long, the
// label beside it and the date on the line beyond the label.
std::set<std::pair<int, int>> Reference(const Pass& p, const std::vector<Expected>& ticks) {
    TestImage ref(p.s.Width, p.s.Height);
    TCanvas& c = ref.canvas;
    c.SetFont(p.font);
    c.SetBrushStyle(bsClear);
    const int b = p.Baseline();
    // The value is +1 for sctXT and sctYL and -1 for sctXB and sctYR, so tick marks and dates grow
    // from the baseline toward the middle of the image.
    const int dir = p.s.ScaleType == sctXT || p.s.ScaleType == sctYL ? 1 : -1;
    // The height of "0" centres a vertical label on its tick.
    const int h0 = c.TextHeight("0");
    for (const Expected& e : ticks) {
        const int x = p.Px(e.value);
        const int hd = c.TextHeight(e.date);
        if (p.s.Horizontal()) {
            c.MoveTo(x, b);
            c.LineTo(x, b + dir * 7);
            PlaceHorizLabel(c, p.s, x, b, e.label);
            // The date goes one text line further out than the label.
            if (!e.date.isEmpty()) PlaceHorizLabel(c, p.s, x, b + dir * hd, e.date);
        } else {
            c.MoveTo(b, x);
            c.LineTo(b + dir * 6, x);
            auto left = [&](const QString& text) {
                return dir > 0 ? b + 8 : b - 8 - c.TextWidth(text);
            };
            c.TextOut(left(e.label), x - h0 / 2, e.label);
            // The label's top is at x - h0 / 2 and the date's at x - 3 * hd / 2. When both heights
            // match, the date sits one line above the label.
            if (!e.date.isEmpty()) c.TextOut(left(e.date), x - 3 * hd / 2, e.date);
        }
    }
    // This is the set of marked pixel coordinates that each test compares with the drawn image.
    return ref.Marked();
}

} // namespace

TEST(DateTimeDraw, TimeLabelsWithTheirDatesBeyondThem) {
    const double jul16 = DayCountOfDate(2023, 7, 16);
    const std::vector<Expected> expected = {{jul16, "00:00", "16-Jul-2023"},
                                            {jul16 + 0.5, "12:00", ""},
                                            {jul16 + 1, "00:00", "17-Jul-2023"}};
    for (TScaleType type : {sctXB, sctXT, sctYL, sctYR}) {
        SCOPED_TRACE(int(type));
        TestImage img(400, 400);
        // MinTicks 2 splits the one-day range into two 12-hour intervals. That gives ticks at
        // 00:00, 12:00 and the next 00:00, with a date only under the midnight ticks.
        Pass p(jul16, jul16 + 1, type, ftDateTime); // two intervals of 12 hours
        p.s.MinTicks = 2;
        p.s.ShortTicks = false;
        std::vector<double> events;
        p.event = [&](QObject*, TCanvas*&, TScaleType, double v, int, int) { events.push_back(v); };
        p.Draw(&img.canvas);
        EXPECT_EQ(img.Marked(), Reference(p, expected));
        ASSERT_EQ(p.ticks.NumTicks(), 3);
        // Index 3 is the last of the three ticks, at the end of the range.
        EXPECT_EQ(p.ticks.TickPos(3), jul16 + 1);
        // The handler runs once per tick.
        EXPECT_EQ(events.size(), 3u);
    }
}

TEST(DateTimeDraw, DurationLabelsAndTheNumericFallback) {
    for (TScaleType type : {sctXT, sctYR}) {
        SCOPED_TRACE(int(type));
        TestImage img(400, 400);
        // At 30-second steps the range 0..100 gets ticks at 0, 30, 60 and 90. Durations carry a
        // leading space where a minus sign would go.
        Pass p(0, 100, type, ftTime); // 30-second steps
        p.s.ShortTicks = false;
        p.Draw(&img.canvas);
        EXPECT_EQ(img.Marked(), Reference(p, {{0, " 00:00:00", ""},
                                              {30, " 00:00:30", ""},
                                              {60, " 00:01:00", ""},
                                              {90, " 00:01:30", ""}}));
        EXPECT_EQ(p.ticks.NumTicks(), 4);

        // A range of days per interval is labelled with numbers.
        TestImage numbers(400, 400);
        // 300000 seconds take steps of 100000, more than a day each, so plain numbers replace the
        // durations. Draw runs again to refresh the transform.
        p.s.RangeHigh = 300000;
        p.Draw(&numbers.canvas);
        EXPECT_EQ(numbers.Marked(), Reference(p, {{0, "0", ""},
                                                  {100000, "100000", ""},
                                                  {200000, "200000", ""},
                                                  {300000, "300000", ""}}));
    }
}

TEST(DateTimeDraw, CalendarTicksReportAfterTheirLabels) {
    // A handler that swaps the canvas at the first tick leaves that tick's labels on the old
    // canvas in both orientations.
    const double jul16 = DayCountOfDate(2023, 7, 16);
    for (TScaleType type : {sctXB, sctYL}) {
        SCOPED_TRACE(int(type));
        TestImage first(400, 400), second(400, 400);
        Pass p(jul16, jul16 + 1, type, ftDateTime);
        p.s.MinTicks = 2;
        p.s.ShortTicks = false;
        int calls = 0;
        p.event = [&](QObject*, TCanvas*& canvas, TScaleType, double, int, int) {
            // Only the first call swaps the canvas, so the first image holds just the first tick
            // and both its labels. That shows the labels are drawn before the handler runs, and
            // every later tick goes to the second image.
            if (++calls == 1) canvas = &second.canvas;
        };
        p.Draw(&first.canvas);
        EXPECT_EQ(first.Marked(), Reference(p, {{jul16, "00:00", "16-Jul-2023"}}));
        EXPECT_FALSE(second.Marked().empty());
    }
}

TEST(DateTimeDraw, MessagesAcrossTheMiddleOfTheAxis) {
    const double noon = DayCountOfDate(2023, 7, 16) + 0.5;
    struct Case {
        const char* name;
        TScaleType type;
        double low, high;
        QStringList lines; // one line on horizontal scales
    };
    // A reversed range and one ending at day 4000000, past the calendar, give one message. Spans
    // of one second and of 1e-9 day give another. Vertical axes break each message into the lines
    // listed.
    const Case cases[] = {
        {"reversed, at the bottom", sctXB, noon + 1, noon, {"invalid DateTime scale"}},
        {"too short, at the top",
         sctXT,
         noon,
         noon + 1 / 86400.0,
         {"DateTime range is below 1 second"}},
        {"too short, left",
         sctYL,
         noon,
         noon + 1e-9,
         {"DateTime", "range is", "below 1", "second"}},
        {"beyond the calendar, right", sctYR, 0, 4000000, {"invalid", "DateTime", "scale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage img(400, 400);
        Pass p(c.low, c.high, c.type, ftDateTime);
        p.Draw(&img.canvas);
        // No ticks are produced when a message is drawn instead.
        EXPECT_EQ(p.ticks.NumTicks(), 0);

        TestImage ref(400, 400);
        ref.canvas.SetFont(p.font);
        ref.canvas.SetBrushStyle(bsClear);
        const int mid = p.Px((c.low + c.high) / 2);
        const int b = p.Baseline();
        if (p.s.Horizontal()) {
            // Centred on the middle, 7 pixels below the baseline whichever side the ticks are.
            const QString text = c.lines[0];
            ref.canvas.TextOut(mid - ref.canvas.TextWidth(text) / 2, b + 7, text);
        } else {
            // One line above the middle, then a line each, 2 pixels beside the baseline.
            const int h = ref.canvas.TextHeight("T");
            for (int i = 0; i < c.lines.size(); ++i) {
                const int w = ref.canvas.TextWidth(c.lines[i]);
                ref.canvas.TextOut(c.type == sctYL ? b + 2 : b - 2 - w, mid - h + i * h,
                                   c.lines[i]);
            }
        }
        EXPECT_EQ(img.Marked(), ref.Marked());
        EXPECT_FALSE(img.Marked().empty());
    }
}
