// The focus mark: its dots, where it lies, and the helper that draws it over a widget.
#include "platform/FocusMark.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Renders the image as text, one line per row, with '#' for each pure black pixel and '.' for
// anything else, so a failed comparison prints the pattern.
QString Picture(const QImage& image) {
    QString out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y) == qRgb(0, 0, 0) ? QLatin1Char('#') : QLatin1Char('.');
        out += QLatin1Char('\n');
    }
    return out;
}

// Paints the mark in black on a white image of the given size, inside the rectangle that
// FocusMarkRect derives from the whole image.
QImage Painted(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintFocusMark(p, FocusMarkRect(image.rect()), Qt::black);
    return image;
}

} // namespace

// In the 13x9 image the dots start at column 1 and row 1 and are two pixels thick, with two-pixel
// dots and gaps: the top has dots at columns 1-2, 5-6 and 9-10, and the right side's dots at rows
// 1-2 and 5-6 leave column 11 blank in the last row.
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

// For every size, including ones too small for a whole dot, FocusMarkCovers must agree pixel for
// pixel with what PaintFocusMark draws.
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

// Installs the mark on a scroll bar and a read-only text box, then compares grabs taken with the
// focus elsewhere and on the control.
TEST(FocusMark, DrawnOverAControlOnlyWhileItHasTheFocus) {
    QWidget window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setGeometry(8, 8, 241, 21);
    bar->setRange(1, 200);
    bar->setValue(10);
    bar->setFocusPolicy(Qt::StrongFocus);
    // A read-only text box: the mark lies on its viewport, inside the frame.
    auto* memo = new QPlainTextEdit(QStringLiteral("An explanation of a few words."), &window);
    memo->setGeometry(8, 40, 300, 74);
    memo->setReadOnly(true);
    auto* other = new QPushButton(QStringLiteral("elsewhere"), &window);
    other->setGeometry(8, 120, 100, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        QWidget* control;
        QRect mark; // in the control's coordinates
    };
    // The text box's mark is worked out on its viewport and moved by the viewport's offset into
    // the box's own coordinates, because grab images the whole box.
    const Case cases[] = {
        {bar, FocusMarkRect(bar->rect())},
        {memo, FocusMarkRect(memo->viewport()->rect()).translated(memo->viewport()->pos())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->metaObject()->className());
        const auto shown = [&c] {
            return c.control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The focus moves away first, so the plain picture is taken without the mark.
        other->setFocus();
        const QImage plain = shown();
        InstallFocusMark(c.control);
        EXPECT_EQ(shown(), plain); // without the focus nothing changes
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus());
        const QImage focused = shown();
        // Every covered pixel must be exactly the palette's window text colour.
        const QRgb text = c.control->palette().color(QPalette::WindowText).rgb();
        int marked = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (FocusMarkCovers(c.mark, x, y)) {
                    ++marked;
                    ASSERT_EQ(focused.pixel(x, y), text) << x << "," << y;
                }
        // Guards against a mark rectangle that falls outside the grab and so checks no pixels at
        // all.
        EXPECT_GT(marked, 200);
        // Losing the focus again must bring back the plain picture exactly.
        other->setFocus();
        EXPECT_EQ(shown(), plain);
    }
}
