/*
 * Implements the pixel-test helpers. TestImage holds an RGB32 image filled with its background and
 * a canvas that draws on it; each TestImage reader flushes the canvas first, so drawing still
 * pending in it shows in the pixels. The free functions read any QImage. Every pixel comparison
 * forces the alpha byte to full before comparing.
 */
#include "TestSupport.h"

TestImage::TestImage(int w, int h, TColor background)
    : image(w, h, QImage::Format_RGB32), canvas(&image), background(background) {
    image.fill(ColorToRgb(background));
}

TColor TestImage::At(int x, int y) {
    canvas.Flush();
    return RgbToColor(image.pixel(x, y));
}

std::set<std::pair<int, int>> TestImage::Marked() {
    canvas.Flush();
    std::set<std::pair<int, int>> s;
    const QRgb bg = ColorToRgb(background);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != bg) s.insert({x, y});
    return s;
}

std::set<std::pair<int, int>> TestImage::OfColor(TColor c) {
    canvas.Flush();
    return PixelsOfColor(image, c);
}

QString TestImage::Picture(int x0, int y0, int w, int h) {
    canvas.Flush();
    QString s;
    const QRgb bg = ColorToRgb(background);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            s += (image.pixel(x, y) | 0xFF000000u) != bg ? QLatin1Char('#') : QLatin1Char('.');
        s += QLatin1Char('\n');
    }
    return s;
}

std::set<std::pair<int, int>> PixelsOfColor(const QImage& image, TColor c) {
    std::set<std::pair<int, int>> s;
    const QRgb rgb = ColorToRgb(c);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == rgb) s.insert({x, y});
    return s;
}

int CountOtherThan(const QImage& image, TColor c) {
    const QRgb rgb = ColorToRgb(c);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != rgb) ++n;
    return n;
}

std::set<TColor> ColorsIn(const QImage& image, const QRect& rect) {
    std::set<TColor> colors;
    // Intersecting with the image's rect keeps pixel() inside the image; a rect wholly outside
    // yields an empty set.
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) colors.insert(RgbToColor(image.pixel(x, y)));
    return colors;
}

std::vector<int> RunsOfColor(const QImage& image, int y, TColor c) {
    std::vector<int> runs;
    const QRgb rgb = ColorToRgb(c);
    int run = 0;
    // The loop runs one column past the edge so that a run touching the right border is still
    // pushed. Example: a row of c, c, other, c gives runs {2, 1}.
    for (int x = 0; x <= image.width(); ++x) {
        if (x < image.width() && (image.pixel(x, y) | 0xFF000000u) == rgb) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}
