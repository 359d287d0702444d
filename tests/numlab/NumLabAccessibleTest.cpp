// What screen readers learn from a read-out: the whole shown line, as its name and value.
#include "numlab/NumLabAccessible.h"
#include "numlab/NumLab.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A read-out set up as the program's frequency read-out: left text, value box 80 pixels wide
// from x = 80, unit text.
void SetUpLikeTheProgram(TNumLab& lab) {
    // Same geometry as the paint tests' fixture: LeftSpace and LabelWidth both 80, leaving 209 -
    // 160 pixels of width for the frame and the unit text.
    lab.resize(209, 23);
    lab.SetLabelWidth(80);
    lab.SetLeftSpace(80);
    lab.SetLeftText(QStringLiteral("f(sample) = "));
    lab.SetRightText(QStringLiteral("MHz"));
    lab.SetPrecision(2);
}

} // namespace

// Each case changes one thing from the set-up. ShownValue is the box's text; ShownLine joins left
// text, value and right text with single spaces after trimming, dropping blank parts, so an empty
// box gives f(sample) = MHz.
TEST(NumLabAccessible, TheLineIsWhatThePictureShows) {
    struct Case {
        const char* name;
        std::function<void(TNumLab&)> set;
        const char* value; // ShownValue
        const char* line;  // ShownLine
    };
    const Case cases[] = {
        {"frequency", [](TNumLab& l) { l.SetValue(100); }, "100.00", "f(sample) = 100.00 MHz"},
        {"period, one decimal",
         [](TNumLab& l) {
             l.SetLeftText(QStringLiteral("t(sample) = "));
             l.SetRightText(QStringLiteral("ns"));
             l.SetPrecision(1);
             l.SetValue(10);
         },
         "10.0", "t(sample) = 10.0 ns"},
        {"comma",
         [](TNumLab& l) {
             l.SetComma(true);
             // 1000/3 at precision 2 with the comma option: the separator reaches the accessible
             // text as well as the picture.
             l.SetValue(1000.0 / 3);
         },
         "333,33", "f(sample) = 333,33 MHz"},
        {"too wide for the box: the indicator", [](TNumLab& l) { l.SetValue(1e15); }, "*********",
         "f(sample) = ********* MHz"},
        {"out of range for hexadecimal",
         [](TNumLab& l) {
             l.SetDisplayType(dtHex);
             // -3e9 is below the hexadecimal range, so the value becomes the indicator even though
             // nothing is too wide.
             l.SetValue(-3e9);
         },
         "*********", "f(sample) = ********* MHz"},
        {"empty box", [](TNumLab& l) { l.SetEmpty(true); }, "", "f(sample) = MHz"},
        {"text changed before display",
         [](TNumLab& l) {
             // The text after OnBeforeDisplay is what counts as shown, so screen readers hear the
             // same words the box paints.
             l.OnBeforeDisplay = [](QObject*, QString& text) { text = "about " + text; };
             l.SetValue(4);
         },
         "about 4.00", "f(sample) = about 4.00 MHz"},
        {"no side texts",
         [](TNumLab& l) {
             l.SetLeftText(QString());
             // A right text of blanks counts as none, so no trailing space is added to the line.
             l.SetRightText(QStringLiteral("  "));
             l.SetValue(-2.5);
         },
         "-2.50", "-2.50"},
        {"state text however wide",
         [](TNumLab& l) {
             l.SetDisplayType(dtState);
             // State text is not replaced by the indicator when wider than the box; the line
             // carries it whole while the picture clips it.
             l.SetStateText(QStringLiteral("no sampling frequency chosen yet"));
         },
         "no sampling frequency chosen yet", "f(sample) = no sampling frequency chosen yet MHz"},
    };
    // A fresh read-out per case keeps one case's settings out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNumLab lab;
        SetUpLikeTheProgram(lab);
        c.set(lab);
        EXPECT_EQ(lab.ShownValue(), QString::fromUtf8(c.value));
        EXPECT_EQ(lab.ShownLine(), QString::fromUtf8(c.line));
    }
}

TEST(NumLabAccessible, ScreenReadersReadTheLineAsStaticText) {
    TNumLab lab;
    SetUpLikeTheProgram(lab);
    lab.SetValue(100);
    // The dynamic_cast shows the interface comes from the read-out's own factory and not from Qt's
    // generic widget interface.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&lab);
    ASSERT_NE(iface, nullptr);
    EXPECT_NE(dynamic_cast<TNumLabAccessible*>(iface), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "f(sample) = 100.00 MHz");
    EXPECT_EQ(iface->text(QAccessible::Value), "f(sample) = 100.00 MHz");

    // The interface reads the control each time: a new value is read at once.
    lab.SetValue(1000.0 / 7);
    // 1000/7 is 142.857..., shown as 142.86 at precision 2, with no explicit update between the
    // set and the read.
    EXPECT_EQ(iface->text(QAccessible::Name), "f(sample) = 142.86 MHz");

    // A name given by the program wins; the value stays the line.
    lab.setAccessibleName(QStringLiteral("Sampling frequency"));
    EXPECT_EQ(iface->text(QAccessible::Name), "Sampling frequency");
    EXPECT_EQ(iface->text(QAccessible::Value), "f(sample) = 142.86 MHz");
    // Not focusable, in keeping with the static text role.
    EXPECT_FALSE(iface->state().focusable);
}

TEST(NumLabAccessible, OtherWidgetsKeepTheirOwnInterfaces) {
    TNumLab lab; // registers the read-out's factory
    QWidget plain;
    // A plain widget queried after a read-out exists still gets Qt's interface, so the factory
    // answers only for read-outs.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(dynamic_cast<TNumLabAccessible*>(iface), nullptr);
    EXPECT_NE(iface->role(), QAccessible::StaticText);
}
