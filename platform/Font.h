#pragma once
// TFont: a font as the components describe it (face name, character height in pixels, style
// set, colour) with a change notification. It is a plain settings object, not a component.

#include "Colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPair>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::uint8_t; // bit set of TFontStyle values

constexpr TFontStyles FontStyleBit(TFontStyle s) {
    return TFontStyles(1u << s);
}

// What the fonts of one face (name, size and style) share: the widths of texts measured in it
// and the pictures of texts drawn in it (see TCanvas::TextOut). Forgotten when the set of
// installed fonts changes.
struct TTextStamp {
    QRgb Background = 0;
    std::vector<QRgb> Pixels; // the box of its text entry, row by row
};
struct TTextStampEntry {
    int Drawn = 0; // times the text was drawn before it was measured
    bool Measured = false;
    bool Stampable = false;
    // The pixels the text may touch, relative to the top left corner TextOut is given.
    QRect Box;
    std::vector<TTextStamp> Stamps; // one per background colour met
};
struct TFontFace {
    QHash<QString, int> Advances;
    QHash<QPair<QString, QRgb>, TTextStampEntry> Stamps; // text and text colour
    // Tables that have grown to this size start afresh (texts drawn once, such as changing
    // read-outs, must not make them grow without end).
    static constexpr qsizetype kMaxRemembered = 1024;
};

class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other); // copies the font's settings, keeps OnChange; fires it

    QString Name() const { return fName; }
    void SetName(const QString& name);
    // Character height in pixels (the em size, without internal leading).
    int Size() const { return fSize; }
    void SetSize(int size);
    TFontStyles Style() const { return fStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return fColor; }
    void SetColor(TColor color);

    // Fired after every change of a setting.
    std::function<void(TFont*)> OnChange;

    // The Qt font and its metrics; both are kept up to date and cached.
    const QFont& QtFont() const { return fQFont; }
    const QFontMetrics& Metrics() const;
    // Metrics().horizontalAdvance(text), remembered per text until the font changes: axis
    // labels and read-outs measure the same few texts on every paint, and shaping them anew each
    // time is a good part of a paint's cost.
    int TextAdvance(const QString& text) const;
    // The caches shared by all fonts of this face.
    TFontFace& Face() const;

    bool SameFace(const TFont& o) const {
        return fName == o.fName && fSize == o.fSize && fStyle == o.fStyle;
    }

    // The face a design font name stands for on this platform (e.g. "MS Sans Serif" is drawn
    // with a metric-compatible free face).
    static QString MapFaceName(const QString& name);

private:
    void Rebuild();
    void Changed();

    QString fName;
    int fSize;
    TFontStyles fStyle = 0;
    TColor fColor = clBlack;
    QFont fQFont;
    mutable std::unique_ptr<QFontMetrics> fMetrics;
    mutable std::shared_ptr<TFontFace> fFace;
    mutable unsigned fFaceGeneration = 0;
};
