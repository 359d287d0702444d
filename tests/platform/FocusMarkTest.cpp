// The focus mark: its dots, where it lies, and the helper that draws it over a widget.
#include "platform/FocusMark.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Picture(const QImage& image) {
    QString out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y) == qRgb(0, 0, 0) ? QLatin1Char('#') : QLatin1Char('.');
        out += QLatin1Char('\n');
    }
    return out;
}

QImage Painted(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintFocusMark(p, FocusMarkRect(image.rect()), Qt::black);
    return image;
}

} // namespace

TEST(FocusMark, TwoPixelDotsOnePixelInsideTheEdge) {
    // Dots count from the top-left corner along every edge; the sides end where their last
    // dot ends.
    EXPECT_EQ(Picture(Painted(QSize(13, 9))), QStringLiteral(".............\n"
                                                             ".##..##..###.\n"
                                                             ".##..##..###.\n"
                                                             ".............\n"
                                                             ".............\n"
                                                             ".##.......##.\n"
                                                             ".##..##..###.\n"
                                                             ".##..##..##..\n"
                                                             ".............\n"));
}

TEST(FocusMark, CoversWhatItPaints) {
    for (const QSize size :
         {QSize(424, 224), QSize(241, 21), QSize(6, 5), QSize(3, 3), QSize(4, 2), QSize(2, 2)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage image = Painted(size);
        const QRect rect = FocusMarkRect(image.rect());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(image.pixel(x, y) == qRgb(0, 0, 0), FocusMarkCovers(rect, x, y))
                    << x << "," << y;
    }
}

TEST(FocusMark, DrawnOverAWidgetOnlyWhileItHasTheFocus) {
    QWidget window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setGeometry(8, 8, 241, 21);
    bar->setRange(1, 200);
    bar->setValue(10);
    bar->setFocusPolicy(Qt::StrongFocus);
    auto* other = new QScrollBar(Qt::Horizontal, &window);
    other->setGeometry(8, 40, 241, 21);
    other->setFocusPolicy(Qt::StrongFocus);
    const auto shown = [bar] {
        return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage plain = shown();

    InstallFocusMark(bar);
    EXPECT_EQ(shown(), plain); // without the focus nothing changes
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());
    const QImage focused = shown();
    const QRect rect = FocusMarkRect(bar->rect());
    const QRgb text = bar->palette().color(QPalette::WindowText).rgb();
    int marked = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (FocusMarkCovers(rect, x, y)) {
                ++marked;
                ASSERT_EQ(focused.pixel(x, y), text) << x << "," << y;
            }
    EXPECT_GT(marked, 200);
    other->setFocus();
    EXPECT_EQ(shown(), plain);
}
