// Presentation mode: the window's layout at any size, full screen and back with F11 and Esc,
// charts drawn at their new size without stretching, the charts' menu entry, and pictures of the
// layout from the command line.
#include "AppTestSupport.h"
#include "app/ChartTools.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/PresentationLayout.h"
#include "app/PresentationMode.h"
#include "common/TestSupport.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every placed control of the window with its place in a layout.
std::vector<std::pair<QWidget*, QRect>> Places(TForm1& f, const TWindowLayout& l) {
    return {{f.Panel1, l.Panel1},
            {f.Panel6, l.Panel6},
            {f.Panel7, l.Panel7},
            {f.MMExplain, l.MMExplain},
            {f.Panel5, l.Panel5},
            {f.Panel4, l.Panel4},
            {f.Panel2, l.Panel2},
            {f.Panel3, l.Panel3},
            {f.Label1, l.Label1},
            {f.CBoxSignalForm, l.CBoxSignalForm},
            {f.BButAbout, l.BButAbout},
            {f.BButExit, l.BButExit},
            {f.SBarSampleFreq, l.SBarSampleFreq},
            {f.CBoxShowSamples, l.CBoxShowSamples},
            {f.NLabSampleFreq, l.NLabSampleFreq},
            {f.NLabSampleTime, l.NLabSampleTime},
            {f.NLabAlias, l.NLabAlias}};
}

std::vector<std::pair<TRChart*, QFrame*>> Charts(TForm1& f) {
    return {{f.RCSig, f.Panel2},
            {f.RCSpecSig, f.Panel3},
            {f.RCSample, f.Panel5},
            {f.RCSpecSample, f.Panel4}};
}

// A chart's plot area inside its frame, in pixels of a picture of the chart at `scale`.
QRect PlotInterior(const TRChart& chart, double scale) {
    const TChartGeometry g = chart.Geometry();
    return QRect(QPoint(int(std::ceil((g.LRim + 1) * scale)), int(std::ceil((g.TRim + 1) * scale))),
                 QPoint(int((g.Width - g.RRim) * scale) - 2, int((g.Height - g.BRim) * scale) - 2));
}

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override { form.ShowAboutModal = nullptr; }
    TForm1 form;
};

} // namespace

TEST(WindowLayout, IsTheDesignedOneAtTheDesignedSize) {
    TForm1 form;
    const TWindowLayout l = WindowLayout(kDesignedWindowSize);
    EXPECT_EQ(l.Scale, 1);
    EXPECT_EQ(l.FontPixels, form.font().pixelSize());
    EXPECT_EQ(form.size(), kDesignedWindowSize);
    for (const auto& [widget, rect] : Places(form, l))
        EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
}

TEST(WindowLayout, GrowsWithTheWindowAndFillsIt) {
    const QSize sizes[] = {{850, 616},   {1700, 1232}, {1920, 1080}, {1024, 768},
                           {1080, 1920}, {400, 300},   {7680, 4320}, {3000, 700}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const TWindowLayout l = WindowLayout(size);
        const int W = size.width(), H = size.height();
        const double s = std::min(W / 850.0, H / 616.0);
        EXPECT_DOUBLE_EQ(l.Scale, s);
        EXPECT_EQ(l.FontPixels, std::lround(13 * s));
        // The bands fill the window from top to bottom, each as wide as the window.
        EXPECT_EQ(l.Panel1.top(), 0);
        EXPECT_EQ(l.Panel6.top(), l.Panel1.bottom() + 1);
        EXPECT_EQ(l.Panel7.top(), l.Panel6.bottom() + 1);
        EXPECT_EQ(l.Panel5.top(), l.Panel7.bottom() + 1);
        EXPECT_EQ(l.Panel4.top(), l.Panel5.top());
        EXPECT_EQ(l.MMExplain.top(), l.Panel5.bottom() + 1);
        EXPECT_EQ(l.Panel4.bottom(), l.Panel5.bottom());
        EXPECT_EQ(l.MMExplain.bottom(), H - 1);
        for (const QRect& band : {l.Panel1, l.Panel6, l.Panel7, l.MMExplain})
            EXPECT_EQ(band.width(), W);
        // The bands of controls keep their designed heights, grown.
        EXPECT_NEAR(l.Panel1.height(), 41 * s, 0.5);
        EXPECT_NEAR(l.Panel7.height(), 55 * s, 0.5);
        EXPECT_NEAR(l.MMExplain.height(), 74 * s, 0.5);
        // The charts share the width without a gap.
        EXPECT_EQ(l.Panel2.left(), 0);
        EXPECT_EQ(l.Panel3.left(), l.Panel2.right() + 1);
        EXPECT_EQ(l.Panel3.right(), W - 1);
        EXPECT_EQ(l.Panel5.left(), 0);
        EXPECT_EQ(l.Panel4.left(), l.Panel5.right() + 1);
        EXPECT_EQ(l.Panel4.right(), W - 1);
        EXPECT_EQ(l.Panel2.height(), l.Panel6.height());
        // Every control lies inside its band and clear of its neighbours; the buttons keep
        // their distance from the right edge.
        const QRect top(QPoint(), l.Panel1.size()), mid(QPoint(), l.Panel7.size());
        const std::vector<QRect> upper{l.Label1, l.CBoxSignalForm, l.BButAbout, l.BButExit};
        const std::vector<QRect> middle{l.SBarSampleFreq, l.CBoxShowSamples, l.NLabSampleFreq,
                                        l.NLabSampleTime, l.NLabAlias};
        for (const auto& [band, controls] : {std::pair{top, upper}, std::pair{mid, middle}}) {
            for (std::size_t i = 0; i < controls.size(); ++i) {
                EXPECT_TRUE(band.contains(controls[i])) << i;
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i].intersects(controls[j])) << i << " and " << j;
            }
        }
        EXPECT_NEAR(W - 1 - l.BButExit.right(), 16 * s, 1);
        EXPECT_NEAR(l.NLabSampleFreq.width(), 209 * s, 1);
    }
    // Twice the designed size: every place exactly twice the designed one.
    const TWindowLayout one = WindowLayout(kDesignedWindowSize);
    const TWindowLayout two = WindowLayout(kDesignedWindowSize * 2);
    auto doubled = [](const QRect& r) { return QRect(r.topLeft() * 2, r.size() * 2); };
    for (const auto& [a, b] : {std::pair{one.Label1, two.Label1},
                               {one.BButExit, two.BButExit},
                               {one.Panel6, two.Panel6},
                               {one.Panel4, two.Panel4},
                               {one.NLabSampleTime, two.NLabSampleTime}})
        EXPECT_EQ(doubled(a), b);
    EXPECT_EQ(two.FontPixels, 26);
}

TEST_F(PresentationTest, F11FillsTheScreenAndEscBringsBackTheDesignedWindow) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.move(30, 40);
    QTest::qWait(50);
    const QPoint designedPosition = form.pos();
    const QImage designed = form.RenderToImage();
    TPresentationMode& mode = *form.Presentation;
    const QFont menuFont = form.ToolsSpecSig->Menu()->font();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(form.SBarSampleFreq, Qt::Key_F11);
        ASSERT_TRUE(mode.Active());
        EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
        // The window system gives the window the screen's size when it gets to it.
        const QSize screen = form.screen()->geometry().size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == screen; }));
        const TWindowLayout l = WindowLayout(screen);
        EXPECT_EQ(mode.Layout(), l);
        for (const auto& [widget, rect] : Places(form, l))
            EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
        for (const auto& [chart, panel] : Charts(form)) {
            EXPECT_EQ(chart->geometry(), panel->rect()) << chart->objectName().toStdString();
            EXPECT_DOUBLE_EQ(chart->ContentScale(), l.Scale);
        }
        EXPECT_DOUBLE_EQ(form.NLabSampleFreq->ContentScale(), l.Scale);
        EXPECT_EQ(form.font().pixelSize(), l.FontPixels);
        EXPECT_TRUE(mode.Action()->isChecked());
        // The charts' menus, windows of their own, grow too.
        auto size = [](const QFont& f) {
            return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
        };
        EXPECT_NEAR(size(form.ToolsSpecSig->Menu()->font()), size(menuFont) * l.Scale, 0.5);

        // Esc the first time, F11 the second: the designed window where it was, pixel for
        // pixel.
        QTest::keyClick(form.RCSig, round == 0 ? Qt::Key_Escape : Qt::Key_F11);
        ASSERT_FALSE(mode.Active());
        QTest::qWait(50); // whatever the window system still says about the change
        EXPECT_FALSE(form.windowState() & Qt::WindowFullScreen);
        EXPECT_FALSE(mode.Action()->isChecked());
        EXPECT_EQ(form.size(), kDesignedWindowSize);
        EXPECT_EQ(form.minimumSize(), form.maximumSize()); // fixed again
        EXPECT_EQ(form.pos(), designedPosition);
        for (const auto& [widget, rect] : Places(form, WindowLayout(kDesignedWindowSize)))
            EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
        EXPECT_EQ(form.RenderToImage(), designed);
        EXPECT_EQ(form.ToolsSpecSig->Menu()->font(), menuFont);
    }
    // Esc outside presentation mode does nothing to the window.
    QTest::keyClick(form.SBarSampleFreq, Qt::Key_Escape);
    EXPECT_FALSE(mode.Active());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PresentationTest, EveryChartMenuOffersIt) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QAction* entry = form.Presentation->Action();
    EXPECT_EQ(entry->text(), "Presentation Mode");
    EXPECT_TRUE(entry->shortcuts().contains(QKeySequence(Qt::Key_F11)));
    for (TChartTools* tools : form.AllChartTools()) {
        const QList<QAction*> actions = tools->Menu()->actions();
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_EQ(actions.last(), entry) << tools->Chart()->objectName().toStdString();
    }
    entry->trigger();
    EXPECT_TRUE(form.Presentation->Active());
    entry->trigger();
    EXPECT_FALSE(form.Presentation->Active());
    EXPECT_EQ(form.size(), kDesignedWindowSize);
}

TEST_F(PresentationTest, ChartsAreDrawnAtTheirNewSizeWithoutStretching) {
    form.FormShow(&form); // "Sine" at 10 ns with its sampling markers
    for (const QSize size : {QSize(1700, 1232), QSize(1920, 1080), QSize(1280, 720)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form.Presentation->ApplyLayoutAt(size);
        const double scale = form.Presentation->Layout().Scale;
        const int line = std::max(1, int(std::floor(scale)));
        EXPECT_EQ(form.size(), size);
        EXPECT_EQ(form.RCSig->size(), form.Panel2->size());
        // A grab gives what the screen shows, one pixel per pixel here: the chart is drawn at
        // that size, its texts and lines grown, and nothing enlarged afterwards.
        const QImage signal = form.RCSig->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(signal.size(), form.RCSig->size());
        const QRect area = PlotInterior(*form.RCSig, scale);
        for (TColor c : ColorsIn(signal, area))
            EXPECT_TRUE(c == clWhite || c == clBlack || c == clRed || c == clSilver)
                << "colour " << std::hex << c;
        // The red sampling markers every 10 ns: one-pixel lines, each as wide as the others.
        int px = 0, py = 0;
        form.RCSig->DataToPixel(1, 0, 0.5, px, py);
        const std::vector<int> runs =
            RunsOfColor(signal.copy(area), int((py + 0.5) * scale) - area.top(), clRed);
        ASSERT_GT(runs.size(), 90u);
        for (int run : runs) EXPECT_EQ(run, line);
        const QImage spectrum =
            form.RCSpecSig->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(ColorsIn(spectrum, PlotInterior(*form.RCSpecSig, scale)),
                  (std::set<TColor>{clWhite, clBlack}));
        // The chart lays itself out at its size divided by the scale, as designed.
        EXPECT_EQ(form.RCSig->ChartSize().height(), std::lround(form.Panel2->height() / scale));
    }
    // The designed layout again draws the designed window (a second window of the process
    // must not take the single-instance lock).
    TFormStart second;
    second.MultiStart = true;
    TForm1 fresh(second);
    fresh.ShowAboutModal = nullptr;
    fresh.FormShow(&fresh);
    form.Presentation->ApplyLayoutAt(kDesignedWindowSize);
    EXPECT_EQ(form.RenderToImage(), fresh.RenderToImage());
}

TEST(PresentationCommandLine, SizeAndPresentationOptions) {
    auto parse = [](QStringList args) {
        args.prepend(QStringLiteral("sampling-theorem"));
        return ParseCommandLine(args);
    };
    struct Good {
        QStringList args;
        QSize size;
    };
    const Good good[] = {
        {{"--render", "a.png", "--size", "1920x1080"}, {1920, 1080}},
        {{"--render", "a.png", "--size", "400x300"}, {400, 300}},
        {{"--render", "a.png", "--size=7680X4320"}, {7680, 4320}},
        {{"--size", " 1024x768 ", "--render", "a.png"}, {1024, 768}},
        {{"--render", "a.png"}, {}},
    };
    for (const Good& g : good) {
        const TCommandLine c = parse(g.args);
        EXPECT_TRUE(c.Error.isEmpty()) << c.Error.toStdString();
        EXPECT_EQ(c.RenderSize, g.size) << g.args.join(' ').toStdString();
    }
    const QStringList bad[] = {
        {"--render", "a.png", "--size", "399x300"},
        {"--render", "a.png", "--size", "400x299"},
        {"--render", "a.png", "--size", "7681x4320"},
        {"--render", "a.png", "--size", "800x4321"},
        {"--render", "a.png", "--size", "800"},
        {"--render", "a.png", "--size", "800x"},
        {"--render", "a.png", "--size", "-800x600"},
        {"--render", "a.png", "--size", "800x600x2"},
        {"--render", "a.png", "--size", "8e2x600"},
        {"--render", "a.png", "--size", ""},
        {"--render", "a.png", "--size", "99999999999x600"},
        {"--size", "800x600"},
        {"--export-csv", "d", "--size", "800x600"},
    };
    for (const QStringList& args : bad) {
        const TCommandLine c = parse(args);
        EXPECT_FALSE(c.Error.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(c.Error.contains('\n'));
        EXPECT_FALSE(c.RenderSize.isValid());
    }
    EXPECT_TRUE(parse({"--size", "800x600"}).Error.contains("--render"));
    EXPECT_TRUE(parse({"--presentation"}).Presentation);
    EXPECT_FALSE(parse({"--presentation"}).Scripted());
    EXPECT_FALSE(parse({}).Presentation);
    EXPECT_TRUE(parse({"--help"}).HelpText.contains("--size <WxH>"));
}

TEST(PresentationProgram, RendersTheLayoutAtTheSizeAsked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Without a display: a picture at a size needs none.
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        return RunProgramIn(dir.path(), args, err, true);
    };

    const QString slide = dir.filePath("slide.png");
    ASSERT_EQ(run({"--signal", "Sine", "--period", "200", "--render", slide, "--size", "1000x700"}),
              0);
    EXPECT_EQ(QImageReader(slide).size(), QSize(1000, 700));
    const QString full = dir.filePath("full.png");
    ASSERT_EQ(run({"--presentation", "--render", full}), 0);
    EXPECT_EQ(QImageReader(full).size(), kPresentationRenderSize);
    const QString plain = dir.filePath("plain.png");
    ASSERT_EQ(run({"--render", plain}), 0);
    EXPECT_EQ(QImageReader(plain).size(), kDesignedWindowSize);

    QString err;
    const QString never = dir.filePath("never.png");
    EXPECT_EQ(run({"--render", never, "--size", "300x200"}, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("300x200")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(never));
}
