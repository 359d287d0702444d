// The per-chart tools: picture file and clipboard, CSV data with the command line's columns,
// view reset and keyboard zoom, the drag modes, the menu with its keys and texts.
#include "app/ChartTools.h"
#include "app/CsvExport.h"
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "rchart/RChart.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Gives an empty array when the file cannot be opened, so comparing against a file that was never
// written fails unless the other side is empty as well.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small spectrum chart, x 0..100, y 0..10000, and a curve chart with a trace and two marker
// lines, as the simulation fills them.
struct ChartToolsFixture : ::testing::Test {
    // Every test gets newly built charts and its own temporary directory, so no zoom, mode or file
    // carries over between tests.
    ChartToolsFixture() {
        spectrum.SetBounds(0, 0, 300, 200);
        spectrum.Scale1X()->SetRangeHigh(100);
        spectrum.Scale1Y()->SetRangeHigh(10000);
        // Each spectrum line becomes a vertical segment from 0 up to its power at its frequency;
        // ShowItems then puts the display list on screen.
        for (const TSpectrumLine& l : lines) spectrum.Line(l.MHz, 0, l.MHz, l.Power);
        spectrum.ShowItems();

        curve.SetBounds(0, 0, 300, 200);
        curve.Scale1X()->SetRangeHigh(1000);
        curve.Scale1Y()->SetRangeLow(-5);
        curve.Scale1Y()->SetRangeHigh(5);
        // The trace starts at (0, 0) and runs through the points in order. The red lines at 0 and
        // 10 ns are display-list items too, yet the CSV export must leave them out.
        curve.MoveTo(0, 0);
        for (const TCurvePoint& p : points) curve.DrawTo(p.T, p.Volts);
        curve.SetDataColor(clRed);
        curve.Line(0, -1, 0, 1);
        curve.Line(10, -1, 10, 1);
        curve.ShowItems();
    }
    // The powers include a value near the smallest double, a power of two and a repeating
    // fraction, so the chart's export and the command line's export must format them alike.
    std::vector<TSpectrumLine> lines{{1, 1, 0.5}, {2, 2, 1e-300}, {3, 3, 32768}, {4, 4, 1.0 / 3}};
    // 0.244140625 is exactly 1000 / 4096; the last two points sit at the end of the axis, one of
    // them at a tiny nonzero voltage.
    std::vector<TCurvePoint> points{{0.244140625, -0.1}, {1.0 / 3, 4}, {999.5, 1e-17}, {1000, 0}};
    TRChart spectrum, curve;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ChartToolsFixture, CsvHasTheColumnsOfTheCommandLineExport) {
    TChartTools curveTools(&curve, cdkCurve), spectrumTools(&spectrum, cdkSpectrum);
    TRunData data;
    data.Signal = points;
    data.Sampled = points;
    data.Spectrum = lines;
    data.SampledSpectrum = lines;
    // WriteRunCsv returns an empty string on success and writes signal.csv and spectrum.csv into
    // the directory; the chart exports are compared with those files byte for byte.
    ASSERT_EQ(WriteRunCsv(dir.path(), data), QString());
    // The marker lines of the curve chart are not data.
    EXPECT_EQ(curveTools.CsvData(), ReadFile(dir.filePath(QStringLiteral("signal.csv"))));
    EXPECT_EQ(spectrumTools.CsvData(), ReadFile(dir.filePath(QStringLiteral("spectrum.csv"))));

    // A data source replaces the display list (e.g. linear powers while the chart shows dB).
    spectrumTools.SpectrumSource = [] { return std::vector<TSpectrumLine>{{1, 1, 2}}; };
    EXPECT_EQ(spectrumTools.CsvData(), QByteArray("line,MHz,power\n1,1,2\n"));

    const QString path = dir.filePath(QStringLiteral("curve.csv"));
    // ExportCsv also signals success with an empty string, and what it writes is exactly CsvData.
    EXPECT_EQ(curveTools.ExportCsv(path), QString());
    EXPECT_EQ(ReadFile(path), curveTools.CsvData());
}

TEST_F(ChartToolsFixture, PictureIsSavedWholeOrNotAtAll) {
    TChartTools tools(&spectrum, cdkSpectrum);
    const QImage picture = tools.Picture();
    ASSERT_EQ(picture.size(), QSize(300, 200));

    const QString path = dir.filePath(QStringLiteral("spectrum.png"));
    QFile old(path);
    // A file already sits at the target path, so the save must replace it rather than fail or
    // append.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    ASSERT_EQ(tools.SavePicture(path), QString());
    QImage back;
    ASSERT_TRUE(back.load(path, "PNG"));
    // Both images are converted to RGB32 first, because a loaded PNG may come back in another
    // pixel format with the same pixels.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    // Nothing but the picture is left in the directory (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("spectrum.png")});

    // Failures: a message, and no file.
    const QString missing = dir.filePath(QStringLiteral("no/such/dir/a.png"));
    // A path whose parent directories do not exist gives a message and leaves nothing behind.
    EXPECT_FALSE(tools.SavePicture(missing).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(tools.SavePicture(dir.path()).isEmpty()); // a directory
    EXPECT_FALSE(tools.SavePicture(QString()).isEmpty());
    EXPECT_FALSE(tools.ExportCsv(missing).isEmpty());
}

TEST_F(ChartToolsFixture, CopyPutsThePictureOnTheClipboard) {
    TChartTools tools(&curve, cdkCurve);
    // The clipboard is cleared first, so an image left there earlier cannot make the comparison
    // pass.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(tools.CopyPicture());
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              tools.Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ChartToolsFixture, ResetViewGoesBackToTheRangesTheSimulationSet) {
    TChartTools tools(&spectrum, cdkSpectrum);
    // The spy counts ViewReset emissions; only a reset that actually moves the view should emit
    // one.
    QSignalSpy resets(&tools, &TChartTools::ViewReset);
    EXPECT_FALSE(tools.ViewChanged());

    // Factor 2 halves the x span about its centre: 0..100, centre 50, span 50, gives 25..75; y
    // keeps 0..10000.
    tools.ZoomBy(2); // the frequency axis about its centre
    EXPECT_EQ(tools.CurrentView(), (TChartView{25, 75, 0, 10000}));
    // Two factors of 0.5 double the span twice about 50: 50, then 100, then 200, giving -50..150.
    tools.ZoomBy(0.5);
    tools.ZoomBy(0.5);
    EXPECT_EQ(tools.CurrentView(), (TChartView{-50, 150, 0, 10000}));
    // A zero factor, NaN and a factor whose span would fall below the axis's smallest all leave
    // the view as it was.
    tools.ZoomBy(0);
    tools.ZoomBy(std::numeric_limits<double>::quiet_NaN());
    tools.ZoomBy(1e300); // below the axis's smallest span: refused
    EXPECT_EQ(tools.CurrentView(), (TChartView{-50, 150, 0, 10000}));
    EXPECT_TRUE(tools.ViewChanged());

    // A later run sets a new power range: that is the home view now.
    tools.SetHomeView({0, 100, 0, 34406.4});
    // The paint count is taken here so the reset can be checked to repaint once, not once per
    // axis.
    const int paints = spectrum.PaintCount();
    tools.ResetView();
    EXPECT_EQ(tools.CurrentView(), (TChartView{0, 100, 0, 34406.4}));
    EXPECT_EQ(spectrum.PaintCount(), paints + 1); // one paint for both axes
    EXPECT_EQ(resets.count(), 1);
    // At the home view already, a reset neither repaints nor emits ViewReset.
    tools.ResetView(); // already there: nothing
    EXPECT_EQ(spectrum.PaintCount(), paints + 1);
    EXPECT_EQ(resets.count(), 1);

    // After a pan with the mouse.
    tools.SetMouseMode(maPan);
    // In pan mode a drag of 60 pixels right and 20 down moves the view away from home, so the
    // reset action has something to undo.
    QTest::mousePress(&spectrum, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&spectrum, QPoint(100, 100));
    QTest::mouseMove(&spectrum, QPoint(160, 120));
    QTest::mouseRelease(&spectrum, Qt::LeftButton, {}, QPoint(160, 120));
    EXPECT_TRUE(tools.ViewChanged());
    // The menu action leads to the same reset as ResetView.
    tools.ResetViewAction()->trigger();
    EXPECT_EQ(tools.CurrentView(), (TChartView{0, 100, 0, 34406.4}));
}

TEST_F(ChartToolsFixture, DragModesComeFromTheSharedOptions) {
    TTeachingOptions options;
    // Both tools share one options object, so a mode picked in one chart's menu reaches both
    // charts and both menus.
    TChartTools a(&spectrum, cdkSpectrum, &options), b(&curve, cdkCurve, &options);
    EXPECT_EQ(spectrum.MouseAction(), maNone);
    EXPECT_TRUE(spectrum.MouseCursorFixed()); // as designed

    // Any drag mode other than none frees the mouse cursor; going back to none fixes it again.
    a.MouseModeAction(maZoomWindPos)->trigger();
    EXPECT_EQ(options.MouseMode(), maZoomWindPos);
    for (TRChart* c : {&spectrum, &curve}) {
        EXPECT_EQ(c->MouseAction(), maZoomWindPos);
        EXPECT_FALSE(c->MouseCursorFixed());
    }
    EXPECT_TRUE(b.MouseModeAction(maZoomWindPos)->isChecked());
    EXPECT_FALSE(b.MouseModeAction(maNone)->isChecked());

    // Setting the options directly, not through a menu, still reaches the charts.
    options.SetMouseMode(maNone);
    EXPECT_EQ(curve.MouseAction(), maNone);
    EXPECT_TRUE(curve.MouseCursorFixed());

    // Without options each chart has its own mode; unoffered modes are ignored.
    TRChart lone;
    // Without shared options the tool keeps its own mode: zoom-drag is offered, rotate is not and
    // is ignored, so zoom-drag stays.
    TChartTools own(&lone, cdkCurve);
    own.SetMouseMode(maZoomDrag);
    own.SetMouseMode(maRotate);
    EXPECT_EQ(lone.MouseAction(), maZoomDrag);
    // Without options the display-option actions do not exist, so these lookups give null.
    EXPECT_EQ(own.ReconstructionAction(rkSinc), nullptr);
    EXPECT_EQ(own.NyquistAction(), nullptr);
}

TEST_F(ChartToolsFixture, DisplayOptionsInTheMenuWriteTheOptions) {
    TTeachingOptions options;
    TChartTools tools(&spectrum, cdkSpectrum, &options);
    // Triggering the menu actions writes the shared options; the alias read-out, which is not
    // triggered, stays off.
    tools.ReconstructionAction(rkSinc)->trigger();
    tools.NyquistAction()->trigger();
    tools.DbAction()->trigger();
    EXPECT_EQ(options.Reconstruction(), rkSinc);
    EXPECT_TRUE(options.NyquistMarker());
    EXPECT_TRUE(options.PowerInDb());
    EXPECT_FALSE(options.AliasReadout());
    // Changes made elsewhere show as check marks.
    options.SetAliasReadout(true);
    options.SetReconstruction(rkLinear);
    // Options set from outside show as check marks; the reconstruction kinds are exclusive, so
    // choosing linear unchecks sinc.
    EXPECT_TRUE(tools.AliasAction()->isChecked());
    EXPECT_TRUE(tools.ReconstructionAction(rkLinear)->isChecked());
    EXPECT_FALSE(tools.ReconstructionAction(rkSinc)->isChecked());
    // The Nyquist action toggles, so a second trigger turns the marker off.
    tools.NyquistAction()->trigger();
    EXPECT_FALSE(options.NyquistMarker());
}

TEST_F(ChartToolsFixture, ShortcutsAndTexts) {
    TTeachingOptions options;
    TChartTools tools(&spectrum, cdkSpectrum, &options);
    struct Case {
        QAction* action;
        QKeySequence key;
        const char* text;
    };
    const Case cases[] = {
        {tools.SaveAction(), QKeySequence(Qt::CTRL | Qt::Key_S), "Save Picture..."},
        {tools.CopyAction(), QKeySequence(Qt::CTRL | Qt::Key_C), "Copy Picture"},
        {tools.ExportAction(), QKeySequence(Qt::CTRL | Qt::Key_E), "Export Data as CSV..."},
        {tools.ResetViewAction(), QKeySequence(Qt::CTRL | Qt::Key_0), "Reset View"},
        {tools.ZoomInAction(), QKeySequence(Qt::CTRL | Qt::Key_Plus), "Zoom In"},
        {tools.ZoomOutAction(), QKeySequence(Qt::CTRL | Qt::Key_Minus), "Zoom Out"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.action->shortcuts().contains(c.key)) << c.text;
        EXPECT_EQ(c.action->text(), QString::fromLatin1(c.text));
        // A widget shortcut fires only while the chart itself has focus, so the same keys on
        // several charts do not clash.
        EXPECT_EQ(c.action->shortcutContext(), Qt::WidgetShortcut) << c.text;
        // The actions are added to the chart widget; a widget shortcut works only from an action
        // the widget holds.
        EXPECT_TRUE(spectrum.actions().contains(c.action)) << c.text;
    }
    // Home is a second key for the reset, beside Ctrl+0.
    EXPECT_TRUE(tools.ResetViewAction()->shortcuts().contains(QKeySequence(Qt::Key_Home)));

    // Every shown text went through the mapper: no marker is left anywhere in the menu.
    tools.SetTextMapper([](const QString& key) {
        // Keys carry a three-character prefix that mid(3) strips; every text except the copy entry
        // thus comes out with a de: prefix, which the walk checks.
        if (key == QLatin1String("BF_Copy Picture")) return QStringLiteral("Bild kopieren");
        return QStringLiteral("de:") + key.mid(3);
    });
    EXPECT_EQ(tools.CopyAction()->text(), QStringLiteral("Bild kopieren"));
    EXPECT_EQ(tools.DbAction()->text(), QStringLiteral("de:Power in dB"));
    // The walk goes into submenus too and skips separators, which carry no text.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_TRUE(a->text().startsWith(QLatin1String("de:")) ||
                        a->text() == QLatin1String("Bild kopieren"))
                << a->text().toStdString();
            if (a->menu()) walk(a->menu());
        }
    };
    walk(tools.Menu());
}

TEST_F(ChartToolsFixture, KeyboardReachesTheMenuAndTheShortcuts) {
    // The chart sits in a shown, active window because focus and key events reach only such
    // widgets; StrongFocus lets Tab and clicks give it focus.
    QWidget window;
    spectrum.setParent(&window);
    TChartTools tools(&spectrum, cdkSpectrum);
    window.resize(320, 220);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    spectrum.setFocus();
    ASSERT_TRUE(spectrum.hasFocus());
    EXPECT_EQ(spectrum.focusPolicy(), Qt::StrongFocus);

    tools.ZoomBy(4);
    // Ctrl+0 undoes the 4x zoom; Ctrl+Minus from home then halves the zoom, giving XLow -50; Home
    // resets again.
    QTest::keyClick(&spectrum, Qt::Key_0, Qt::ControlModifier);
    EXPECT_FALSE(tools.ViewChanged());
    QTest::keyClick(&spectrum, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(tools.CurrentView().XLow, -50);
    QTest::keyClick(&spectrum, Qt::Key_Home);
    EXPECT_FALSE(tools.ViewChanged());

    // Shift+F10 and the Menu key both open the chart's menu from the keyboard.
    QTest::keyClick(&spectrum, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(tools.Menu()->isVisible());
    tools.Menu()->close();
    QTest::keyClick(&spectrum, Qt::Key_Menu);
    EXPECT_TRUE(tools.Menu()->isVisible());
    tools.Menu()->close();
    // The chart is a fixture member, so it is taken out of the window before the window's
    // destructor would delete it as a child.
    spectrum.setParent(nullptr);
}

TEST_F(ChartToolsFixture, TabLeavesTheChartAgain) {
    QWidget window;
    // The buttons are made before and after the chart is placed, so the focus chain runs before,
    // chart, after.
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    spectrum.setParent(&window);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    TChartTools tools(&spectrum, cdkSpectrum);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(spectrum.hasFocus());
    QTest::keyClick(&spectrum, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    spectrum.setFocus();
    QTest::keyClick(&spectrum, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());

    // A chart with a key handler of its own keeps Tab.
    int keys = 0;
    // With a key handler of its own the chart passes Tab to that handler and keeps the focus.
    spectrum.OnKeyDown = [&](QObject*, int, Qt::KeyboardModifiers) { ++keys; };
    spectrum.setFocus();
    QTest::keyClick(&spectrum, Qt::Key_Tab);
    EXPECT_TRUE(spectrum.hasFocus());
    EXPECT_EQ(keys, 1);
    spectrum.setParent(nullptr);
}

TEST_F(ChartToolsFixture, DialogueFlow) {
    TChartTools tools(&spectrum, cdkSpectrum);
    tools.SetFileBaseName(QStringLiteral("sampled-spectrum"));
    QString suggested, answer;
    // The chooser stub records the suggested path and returns the prepared answer; an empty answer
    // stands for a cancelled dialogue.
    tools.FileChooser = [&](QWidget*, const QString&, const QString& s, const QString&) {
        suggested = s;
        return answer;
    };
    QStringList shown;
    // The previous presenter is kept and put back at the end, so later tests show messages the
    // usual way.
    const TInformationPresenter before =
        SetInformationPresenter([&](QWidget*, const QString& m) { shown << m; });

    answer.clear(); // cancelled
    // A cancel returns false, shows no message, and the suggestion was the base name with .png.
    EXPECT_FALSE(tools.SavePictureWithDialog());
    EXPECT_TRUE(suggested.endsWith(QLatin1String("/sampled-spectrum.png")));
    EXPECT_TRUE(shown.isEmpty());

    answer = dir.filePath(QStringLiteral("picture")); // no suffix: .png is added
    EXPECT_TRUE(tools.SavePictureWithDialog());
    EXPECT_TRUE(QFile::exists(answer + QStringLiteral(".png")));
    // The next suggestion is in the directory used last.
    answer = dir.filePath(QStringLiteral("data.csv"));
    // After a save the next suggestion uses the directory of that save, with the base name and the
    // CSV suffix.
    EXPECT_TRUE(tools.ExportCsvWithDialog());
    EXPECT_EQ(suggested, dir.filePath(QStringLiteral("sampled-spectrum.csv")));
    EXPECT_EQ(ReadFile(answer), tools.CsvData());

    answer = dir.filePath(QStringLiteral("missing/x.png"));
    // A failed save returns false and shows exactly one message, beginning with the sentence
    // checked below.
    EXPECT_FALSE(tools.SavePictureWithDialog());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("The picture could not be saved.\n")));
    SetInformationPresenter(before);
}
