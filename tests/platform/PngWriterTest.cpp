// The fast PNG writer, read back by Qt's own PNG reader: every pixel must come back.
#include "platform/PngWriter.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage ReadBack(const QByteArray& data) {
    QImage image;
    image.loadFromData(data, "PNG");
    return image;
}

// Pictures that take every filter: flat areas, lines, text, a gradient, noise.
QImage Picture(int w, int h, QImage::Format format) {
    QImage img(w, h, format);
    img.fill(QColor(240, 240, 240, format == QImage::Format_ARGB32 ? 128 : 255));
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawLine(0, 0, w - 1, h - 1);
    p.drawLine(w / 2, 0, w / 2, h - 1);
    p.drawText(QPointF(2, h / 2.0), QStringLiteral("Sine 4 MHz"));
    p.end();
    std::uint32_t noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y > h / 2) {
                noise = noise * 1664525u + 1013904223u;
                const int a = format == QImage::Format_ARGB32 ? int(noise >> 24) : 255;
                img.setPixel(
                    x, y,
                    qRgba(int(noise >> 8) & 255, x * 255 / std::max(w - 1, 1), y * 255 / h, a));
            }
        }
    return img;
}

// Takes the first limit bytes, then refuses.
class TFullDevice : public QIODevice {
public:
    explicit TFullDevice(qint64 limit) : fLeft(limit) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > fLeft) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        fLeft -= size;
        return size;
    }

private:
    qint64 fLeft;
};

bool SamePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(PngWriter, EveryPixelComesBack) {
    const QSize sizes[] = {{1, 1}, {2, 3}, {5, 1}, {1, 7}, {97, 41}, {850, 616}};
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        for (const QSize& s : sizes) {
            SCOPED_TRACE(testing::Message()
                         << s.width() << "x" << s.height() << " format " << int(format));
            const QImage picture = Picture(s.width(), s.height(), format);
            QByteArray data;
            QBuffer buffer(&data);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            QString error;
            ASSERT_TRUE(WriteFastPng(picture, buffer, &error)) << error.toStdString();
            const QImage back = ReadBack(data);
            ASSERT_FALSE(back.isNull());
            EXPECT_EQ(back.hasAlphaChannel(), picture.hasAlphaChannel());
            EXPECT_TRUE(SamePixels(back, picture));
        }
    }
}

TEST(PngWriter, FailuresAreReported) {
    QString error;
    QByteArray data;
    QBuffer closed(&data); // never opened: takes no data
    EXPECT_FALSE(WriteFastPng(Picture(10, 10, QImage::Format_RGB32), closed, &error));
    EXPECT_FALSE(error.isEmpty());

    QBuffer open(&data);
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    error.clear();
    EXPECT_FALSE(WriteFastPng(QImage(), open, &error));
    EXPECT_FALSE(error.isEmpty());

    // A device that stops taking data part way, as a full disk does: at the signature, in the
    // header and in the middle of the compressed rows.
    for (const qint64 limit : {qint64(3), qint64(20), qint64(2000)}) {
        TFullDevice full(limit);
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        error.clear();
        EXPECT_FALSE(WriteFastPng(Picture(300, 200, QImage::Format_RGB32), full, &error)) << limit;
        EXPECT_FALSE(error.isEmpty()) << limit;
    }
}
