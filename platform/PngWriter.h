#pragma once
// A fast writer of PNG files for pictures of windows and charts. Such pictures are mostly flat
// colour with thin lines: each row is filtered by whichever of the filters None, Sub and Up
// leaves the smallest sum of differences, and the rows are compressed at zlib's fastest level.
// This is several times faster than a general encoder that tries every filter on every row and
// compresses harder, for files a little larger.

#include <QIODevice>
#include <QImage>
#include <QString>

// Writes the picture source to out as a PNG file: 8-bit RGB, or RGBA when it has an alpha
// channel. False, with the reason in error (when given), for a null picture or when out does
// not take the data.
bool WriteFastPng(const QImage& source, QIODevice& out, QString* error = nullptr);
