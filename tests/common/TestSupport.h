#pragma once
// Helpers for pixel tests: a small white image with a canvas on it, and ways to read it back.

#include "platform/Canvas.h"

#include <QImage>
#include <QLocale>
#include <QString>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

struct TestImage {
    explicit TestImage(int w = 32, int h = 32, TColor background = clWhite);
    QImage image;
    TCanvas canvas;
    TColor At(int x, int y); // flushes the canvas first
    // All pixels that differ from the background, as (x, y).
    std::set<std::pair<int, int>> Marked();
    // Pixels of the given colour.
    std::set<std::pair<int, int>> OfColor(TColor c);
    // A text picture of the marked pixels in a window, '#' marked, '.' background.
    QString Picture(int x0, int y0, int w, int h);
    TColor background;
};

// Pixels of colour c in an image.
std::set<std::pair<int, int>> PixelsOfColor(const QImage& image, TColor c);
// Number of pixels that differ from colour c.
int CountOtherThan(const QImage& image, TColor c);
// The colours of the pixels inside rect (clipped to the image).
std::set<TColor> ColorsIn(const QImage& image, const QRect& rect);
// The lengths of the runs of colour c along row y, left to right.
std::vector<int> RunsOfColor(const QImage& image, int y, TColor c);

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// The default locale for one scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(fSaved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale fSaved;
};
