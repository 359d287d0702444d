// The program's registration that lets the translation walk reach the charts' axis texts.
#include "app/ChartTranslators.h"
#include "rchart/RChart.h"
#include "scale/Scale.h"
#include "translation/Babelfish.h"

#include <QWidget>
#include <gtest/gtest.h>

// Marked texts start with an upper-case "BF_"; the engine looks up the text after that prefix in
// the loaded table, so "BF_Time [ns]" becomes "Zeit [ns]". A tick list keeps its "|" separators
// inside one key.
TEST(ChartTranslators, AxisCaptionsInscriptionsAndUserTickTexts) {
    RegisterChartTranslators();
    RegisterChartTranslators(); // a second registration replaces the first
    TBabelfish2000 engine;
    engine.LoadFromStream(QByteArray("[Time [ns]]=Zeit [ns]|$$[Volts]=Volt|$$"
                                     "[low|mid|high]=tief|mittel|hoch|$$"));
    QWidget window;
    auto* chart = new TRChart(&window);
    chart->setObjectName(QStringLiteral("RCSig"));
    chart->Scale1X()->SetCaption(QStringLiteral("BF_Time [ns]"));
    chart->Scale2Y()->SetScaleInscript(QStringLiteral("BF_Volts"));
    chart->Scale4X()->SetUserTickText(QStringLiteral("BF_low|mid|high"));
    chart->Scale3Y()->SetCaption(QStringLiteral("bf_Volts")); // not marked
    engine.TranslateComponent(&window);
    EXPECT_EQ(chart->Scale1X()->Caption(), "Zeit [ns]");
    // The caption set through Scale1X is also what EngineX(1) reports after translation.
    EXPECT_EQ(chart->EngineX(1)->Caption(), "Zeit [ns]");
    EXPECT_EQ(chart->Scale2Y()->ScaleInscript(), "Volt");
    EXPECT_EQ(chart->Scale4X()->UserTickText(), "tief|mittel|hoch");
    // A lower-case "bf_" does not mark a text, so it stays as set.
    EXPECT_EQ(chart->Scale3Y()->Caption(), "bf_Volts");
}
