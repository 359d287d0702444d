// A read-out drawn larger than designed: the designed picture at a finer resolution.
#include "numlab/NumLab.h"
#include "tests/common/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// The main window's read-out, at a content scale.
void Prepare(TNumLab& lab, double scale) {
    lab.SetContentScale(scale);
    lab.resize(int(209 * scale), int(23 * scale));
    lab.SetLeftSpace(80);
    lab.SetLabelWidth(80);
    lab.SetColorOutBakG(clSilver);
    lab.SetColorLabBakG(clAqua);
    lab.SetValue(100);
    lab.SetPrecision(2);
}

} // namespace

TEST(NumLabScale, AGrownReadOutIsTheDesignedOneDrawnFiner) {
    for (TFrameStyle style : {fsLowered, fsRaised, fsEmbossed, fsSimple}) {
        TNumLab designed, grown;
        Prepare(designed, 1);
        Prepare(grown, 2);
        for (TNumLab* lab : {&designed, &grown}) {
            lab->SetFrameStyle(style);
            lab->SetEmpty(true);
        }
        // Pixel properties count in designed pixels.
        EXPECT_EQ(grown.LeftSpace(), 80);
        ASSERT_EQ(grown.Image().size(), QSize(418, 46));
        // Without a number the picture is the designed one with each pixel drawn as two by two:
        // the frame's lines are two pixels wide and meet where they met.
        const QImage twice = designed.Image().scaled(418, 46);
        EXPECT_EQ(grown.Image(), twice) << "frame style " << int(style);
    }

    // With a number, the text is drawn at twice its size in the middle of the box.
    TNumLab designed, grown;
    Prepare(designed, 1);
    Prepare(grown, 2);
    auto ink = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (RgbToColor(image.pixel(x, y)) != clAqua) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect one = ink(designed.Image().copy(83, 2, 76, 18));
    const QRect two = ink(grown.Image().copy(166, 4, 152, 36));
    ASSERT_FALSE(one.isEmpty());
    EXPECT_NEAR(two.width(), 2 * one.width(), 4);
    EXPECT_NEAR(two.center().x(), 2 * one.center().x(), 3);
    // The widget shows the picture one to one.
    EXPECT_EQ(grown.grab().toImage().convertToFormat(QImage::Format_RGB32), grown.Image());
}
