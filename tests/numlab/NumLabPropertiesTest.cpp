// The read-out's properties, setter rules, events and Assign; pictures are in NumLabPaintTest.
#include "numlab/NumLab.h"
#include "zolbase/ZolError.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A read-out that counts its paints: every paint of a non-empty box calls OnBeforeDisplay.
struct CountingLab {
    // Each OnBeforeDisplay call is counted as a paint and its text kept; the sender must be the
    // read-out itself.
    CountingLab() {
        lab.OnBeforeDisplay = [this](QObject* sender, QString& text) {
            EXPECT_EQ(sender, &lab);
            last = text;
            ++paints;
        };
    }
    TNumLab lab;
    int paints = 0;
    QString last;
};

// Later tests fall back on these values: ignored setters leave LeftSpace 35 and LabelWidth 80, and
// Assign leaves DTFormat and the font size as here.
TEST(NumLab, StartsWithTheDocumentedDefaults) {
    TNumLab lab;
    EXPECT_EQ(lab.width(), 160);
    EXPECT_EQ(lab.height(), 28);
    EXPECT_EQ(lab.Value(), 0);
    EXPECT_EQ(lab.DisplayType(), dtFixP);
    EXPECT_EQ(lab.Precision(), 2);
    EXPECT_FALSE(lab.Empty());
    EXPECT_FALSE(lab.Comma());
    EXPECT_FALSE(lab.ForcePlusSign());
    EXPECT_EQ(lab.DTFormat(), QStringLiteral("mmm-dd, yyyy"));
    EXPECT_EQ(lab.StateText(), QStringLiteral("undefined"));
    EXPECT_EQ(lab.OverflowIndicator(), QStringLiteral("*********"));
    EXPECT_TRUE(lab.LeftText().isEmpty());
    EXPECT_TRUE(lab.RightText().isEmpty());
    EXPECT_EQ(lab.LeftSpace(), 35);
    EXPECT_EQ(lab.LabelWidth(), 80);
    EXPECT_EQ(lab.Alignment(), taCenter);
    EXPECT_EQ(lab.LeftTextAlignment(), taRightJustify);
    EXPECT_EQ(lab.RightTextAlignment(), taLeftJustify);
    EXPECT_EQ(lab.FrameStyle(), fsLowered);
    EXPECT_EQ(lab.ColorScheme(), csBWG);
    EXPECT_EQ(lab.ColorLabBakG(), clBtnFace);
    EXPECT_EQ(lab.ColorLabText(), clBlack);
    EXPECT_EQ(lab.ColorOutBakG(), clBtnFace);
    EXPECT_EQ(lab.ColorOutText(), clBlack);
    EXPECT_EQ(lab.Font().Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(lab.Font().Size(), 13);
}

// Each setter, with a value that differs from the default.
const std::vector<std::pair<const char*, std::function<void(TNumLab&)>>> kWrites = {
    {"Value", [](TNumLab& l) { l.SetValue(1.5); }},
    {"DisplayType", [](TNumLab& l) { l.SetDisplayType(dtHex); }},
    {"Precision", [](TNumLab& l) { l.SetPrecision(4); }},
    {"Comma", [](TNumLab& l) { l.SetComma(true); }},
    {"ForcePlusSign", [](TNumLab& l) { l.SetForcePlusSign(true); }},
    {"DTFormat", [](TNumLab& l) { l.SetDTFormat(QStringLiteral("yyyy")); }},
    {"StateText", [](TNumLab& l) { l.SetStateText(QStringLiteral("off")); }},
    {"OverflowIndicator", [](TNumLab& l) { l.SetOverflowIndicator(QStringLiteral("##")); }},
    {"LeftText", [](TNumLab& l) { l.SetLeftText(QStringLiteral("f = ")); }},
    {"RightText", [](TNumLab& l) { l.SetRightText(QStringLiteral("MHz")); }},
    {"LeftSpace", [](TNumLab& l) { l.SetLeftSpace(50); }},
    {"LabelWidth", [](TNumLab& l) { l.SetLabelWidth(60); }},
    {"Alignment", [](TNumLab& l) { l.SetAlignment(taLeftJustify); }},
    {"LeftTextAlignment", [](TNumLab& l) { l.SetLeftTextAlignment(taCenter); }},
    {"RightTextAlignment", [](TNumLab& l) { l.SetRightTextAlignment(taCenter); }},
    {"FrameStyle", [](TNumLab& l) { l.SetFrameStyle(fsRaised); }},
    {"ColorScheme", [](TNumLab& l) { l.SetColorScheme(csSystem); }},
    {"ColorLabBakG", [](TNumLab& l) { l.SetColorLabBakG(clWhite); }},
    {"ColorLabText", [](TNumLab& l) { l.SetColorLabText(clRed); }},
    {"ColorOutBakG", [](TNumLab& l) { l.SetColorOutBakG(clYellow); }},
    {"ColorOutText", [](TNumLab& l) { l.SetColorOutText(clBlue); }},
    {"Font", [](TNumLab& l) { l.Font().SetSize(16); }},
};

// paints is reset so only the writes count. The first write repaints once; writing the same value
// again must not repaint at all.
TEST(NumLab, ASetterRepaintsAtOnceOnlyWhenTheValueChanges) {
    for (const auto& [name, write] : kWrites) {
        SCOPED_TRACE(name);
        CountingLab c;
        c.paints = 0;
        write(c.lab);
        EXPECT_EQ(c.paints, 1);
        write(c.lab);
        EXPECT_EQ(c.paints, 1);
    }
}

// -0.0 equals the default 0 numerically, so it causes no paint even though its bits differ; 1000/3
// then shows at the default precision 2.
TEST(NumLab, ValueComparesNumerically) {
    CountingLab c;
    c.paints = 0;
    c.lab.SetValue(-0.0);
    EXPECT_EQ(c.paints, 0);
    c.lab.SetValue(1000.0 / 3);
    EXPECT_EQ(c.last, QStringLiteral("333.33"));
}

// Precision above 15 clamps to 15, yet -1 is ignored and leaves 15. LeftSpace ignores negatives
// and clamps to the control's width of 160; LabelWidth ignores negatives but accepts 0.
TEST(NumLab, ClampsOrIgnoresInvalidSizes) {
    TNumLab lab;
    lab.SetPrecision(20);
    EXPECT_EQ(lab.Precision(), 15);
    lab.SetPrecision(-1);
    EXPECT_EQ(lab.Precision(), 15);
    lab.SetLeftSpace(-1);
    EXPECT_EQ(lab.LeftSpace(), 35);
    lab.SetLeftSpace(500);
    EXPECT_EQ(lab.LeftSpace(), 160);
    lab.SetLabelWidth(-3);
    EXPECT_EQ(lab.LabelWidth(), 80);
    lab.SetLabelWidth(0);
    EXPECT_EQ(lab.LabelWidth(), 0);
}

// While empty, changes call no OnBeforeDisplay; clearing Empty paints once with the stored 7 at
// precision 2.
TEST(NumLab, EmptyBoxSkipsOnBeforeDisplay) {
    CountingLab c;
    c.lab.SetEmpty(true);
    c.paints = 0;
    c.lab.SetValue(7);
    c.lab.SetLeftText(QStringLiteral("x"));
    EXPECT_EQ(c.paints, 0);
    c.lab.SetEmpty(false);
    EXPECT_EQ(c.paints, 1);
    EXPECT_EQ(c.last, QStringLiteral("7.00"));
}

// Out-of-range values reach the event as the indicator text, so a handler sees and may replace it.
TEST(NumLab, OnBeforeDisplaySeesTheIndicatorForOutOfRangeValues) {
    CountingLab c;
    c.lab.SetPrecision(4);
    c.lab.SetDisplayType(dtZeroInt);
    c.lab.SetValue(42);
    EXPECT_EQ(c.last, QStringLiteral("0042"));
    c.lab.SetValue(3e9);
    EXPECT_EQ(c.last, QStringLiteral("*********"));
}

// Inside TLoadingScope nothing paints; leaving the scope paints once with all three changes
// applied, giving 5.0 at precision 1.
TEST(NumLab, PaintsNothingWhileLoadingAndOnceWhenLoaded) {
    CountingLab c;
    c.paints = 0;
    {
        TLoadingScope loading(c.lab);
        c.lab.SetValue(5);
        c.lab.SetPrecision(1);
        c.lab.SetRightText(QStringLiteral("ns"));
        EXPECT_EQ(c.paints, 0);
    }
    EXPECT_EQ(c.paints, 1);
    EXPECT_EQ(c.last, QStringLiteral("5.0"));
}

// A hidden read-out skips painting unless in design mode; showing it catches up with a single
// paint of the latest value.
TEST(NumLab, PaintsNothingWhileHiddenAndCatchesUpWhenShown) {
    CountingLab c;
    c.lab.show();
    c.lab.hide();
    c.paints = 0;
    c.lab.SetValue(3);
    EXPECT_EQ(c.paints, 0);
    c.lab.SetDesigning(true); // a hidden control still paints in design mode
    c.lab.SetValue(4);
    EXPECT_EQ(c.paints, 1);
    c.lab.SetDesigning(false);
    c.lab.SetValue(5);
    EXPECT_EQ(c.paints, 1);
    c.lab.show();
    EXPECT_EQ(c.paints, 2);
    EXPECT_EQ(c.last, QStringLiteral("5.00"));
}

// Properties are reachable by name through the meta-object system; setProperty goes through the
// setters, so Precision 20 reads back as 15.
TEST(NumLab, PublishesItsPropertiesByName) {
    TNumLab lab;
    for (const char* name : {"LeftText", "RightText", "StateText", "OverflowIndicator", "DTFormat"})
        EXPECT_EQ(lab.property(name).metaType(), QMetaType::fromType<QString>()) << name;
    EXPECT_TRUE(lab.setProperty("LeftText", QStringLiteral("BF_f(sample) = ")));
    EXPECT_EQ(lab.LeftText(), QStringLiteral("BF_f(sample) = "));
    EXPECT_TRUE(lab.setProperty("DisplayType", QVariant::fromValue(dtHex)));
    EXPECT_EQ(lab.DisplayType(), dtHex);
    EXPECT_TRUE(lab.setProperty("Precision", 20));
    EXPECT_EQ(lab.property("Precision").toInt(), 15);
    EXPECT_TRUE(lab.setProperty("Value", 2.5));
    EXPECT_EQ(lab.Value(), 2.5);
}

// Assign copies layout, texts, colours, value, state and display type, but Comma, ForcePlusSign,
// DTFormat, font and OnBeforeDisplay stay at the destination's own values, here the defaults.
TEST(NumLab, AssignCopiesTheAppearanceButNotSeparatorSignPatternFontOrEvent) {
    TNumLab src, dst;
    src.SetLeftSpace(40);
    src.SetEmpty(true);
    src.SetLabelWidth(70);
    src.SetPrecision(5);
    src.SetLeftText(QStringLiteral("a"));
    src.SetRightText(QStringLiteral("b"));
    src.SetFrameStyle(fsEngraved);
    src.SetAlignment(taRightJustify);
    src.SetRightTextAlignment(taCenter);
    src.SetLeftTextAlignment(taLeftJustify);
    src.SetOverflowIndicator(QStringLiteral("!"));
    src.SetValue(12.25);
    src.SetStateText(QStringLiteral("idle"));
    src.SetColorLabBakG(clWhite);
    src.SetColorLabText(clRed);
    src.SetColorOutBakG(clYellow);
    src.SetColorOutText(clBlue);
    src.SetColorScheme(csSystem);
    src.SetDisplayType(dtExp);
    src.SetComma(true);
    src.SetForcePlusSign(true);
    src.SetDTFormat(QStringLiteral("yyyy"));
    src.Font().SetSize(20);
    bool called = false;
    src.OnBeforeDisplay = [&](QObject*, QString&) { called = true; };

    dst.Assign(&src);
    EXPECT_EQ(dst.LeftSpace(), 40);
    EXPECT_TRUE(dst.Empty());
    EXPECT_EQ(dst.LabelWidth(), 70);
    EXPECT_EQ(dst.Precision(), 5);
    EXPECT_EQ(dst.LeftText(), QStringLiteral("a"));
    EXPECT_EQ(dst.RightText(), QStringLiteral("b"));
    EXPECT_EQ(dst.FrameStyle(), fsEngraved);
    EXPECT_EQ(dst.Alignment(), taRightJustify);
    EXPECT_EQ(dst.RightTextAlignment(), taCenter);
    EXPECT_EQ(dst.LeftTextAlignment(), taLeftJustify);
    EXPECT_EQ(dst.OverflowIndicator(), QStringLiteral("!"));
    EXPECT_EQ(dst.Value(), 12.25);
    EXPECT_EQ(dst.StateText(), QStringLiteral("idle"));
    EXPECT_EQ(dst.ColorLabBakG(), clWhite);
    EXPECT_EQ(dst.ColorLabText(), clRed);
    EXPECT_EQ(dst.ColorOutBakG(), clYellow);
    EXPECT_EQ(dst.ColorOutText(), clBlue);
    EXPECT_EQ(dst.ColorScheme(), csSystem);
    EXPECT_EQ(dst.DisplayType(), dtExp);
    EXPECT_FALSE(dst.Comma());
    EXPECT_FALSE(dst.ForcePlusSign());
    EXPECT_EQ(dst.DTFormat(), QStringLiteral("mmm-dd, yyyy"));
    EXPECT_EQ(dst.Font().Size(), 13);
    EXPECT_FALSE(dst.OnBeforeDisplay);
}

// AssignTo copies from this read-out into the other, and the destination repaints so the bitmaps
// match pixel for pixel.
TEST(NumLab, AssignToAReadOutAssignsFromThisOne) {
    TNumLab src, dst;
    src.SetValue(9.5);
    src.SetFrameStyle(fsRaised);
    src.AssignTo(&dst);
    EXPECT_EQ(dst.Value(), 9.5);
    EXPECT_EQ(dst.FrameStyle(), fsRaised);
    // The whole picture follows, frame colours included.
    EXPECT_EQ(dst.Image(), src.Image());
}

// Any source or target that is not a TNumLab, null included, raises EZOLError; the message names
// the source's class, here QObject.
TEST(NumLab, AssignFromOrToOtherClassesRaises) {
    TNumLab lab;
    QObject other;
    EXPECT_THROW(lab.Assign(&other), EZOLError);
    EXPECT_THROW(lab.Assign(nullptr), EZOLError);
    EXPECT_THROW(lab.AssignTo(&other), EZOLError);
    try {
        lab.Assign(&other);
    } catch (const EZOLError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a QObject to a TNumLab"));
    }
}

// The double-click sequence may add single clicks, so clicks is only checked as at least one while
// doubles must be exactly one.
TEST(NumLab, ClickEvents) {
    TNumLab lab;
    int clicks = 0, doubles = 0;
    lab.OnClick = [&](QObject* s) {
        EXPECT_EQ(s, &lab);
        ++clicks;
    };
    lab.OnDblClick = [&](QObject*) { ++doubles; };
    QTest::mouseClick(&lab, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(&lab, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubles, 1);
}

} // namespace
