#include "Font.h"

TFont::TFont() : fName(QStringLiteral("MS Sans Serif")), fSize(13) {
    Rebuild();
}

TFont::TFont(const TFont& other)
    : fName(other.fName), fSize(other.fSize), fStyle(other.fStyle), fColor(other.fColor) {
    Rebuild();
}

TFont& TFont::operator=(const TFont& other) {
    if (this == &other) return *this;
    fName = other.fName;
    fSize = other.fSize;
    fStyle = other.fStyle;
    fColor = other.fColor;
    Rebuild();
    Changed();
    return *this;
}

QString TFont::MapFaceName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("ms sans serif") || n == QLatin1String("arial") ||
        n == QLatin1String("microsoft sans serif") || n == QLatin1String("tahoma") ||
        n == QLatin1String("helvetica") || n == QLatin1String("ms shell dlg") ||
        n == QLatin1String("ms shell dlg 2") || n.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("times new roman") || n == QLatin1String("ms serif"))
        return QStringLiteral("Liberation Serif");
    return name;
}

void TFont::SetName(const QString& name) {
    if (name == fName) return;
    fName = name;
    Rebuild();
    Changed();
}

void TFont::SetSize(int size) {
    if (size < 1) size = 1;
    if (size == fSize) return;
    fSize = size;
    Rebuild();
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == fStyle) return;
    fStyle = style;
    Rebuild();
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == fColor) return;
    fColor = color;
    Changed();
}

const QFontMetrics& TFont::Metrics() const {
    if (!fMetrics) fMetrics = std::make_unique<QFontMetrics>(fQFont);
    return *fMetrics;
}

int TFont::TextAdvance(const QString& text) const {
    // Texts drawn once (a value typed by the user, a changing read-out) must not make the table
    // grow without end: it starts afresh when full.
    constexpr qsizetype kMaxRemembered = 1024;
    if (const auto it = fAdvances.constFind(text); it != fAdvances.cend()) return *it;
    if (fAdvances.size() >= kMaxRemembered) fAdvances.clear();
    const int w = Metrics().horizontalAdvance(text);
    fAdvances.insert(text, w);
    return w;
}

void TFont::Rebuild() {
    fQFont = QFont(MapFaceName(fName));
    fQFont.setPixelSize(fSize);
    fQFont.setBold(fStyle & FontStyleBit(fsBold));
    fQFont.setItalic(fStyle & FontStyleBit(fsItalic));
    fQFont.setUnderline(fStyle & FontStyleBit(fsUnderline));
    fQFont.setStrikeOut(fStyle & FontStyleBit(fsStrikeOut));
    fQFont.setStyleHint(QFont::SansSerif);
    fMetrics.reset();
    fAdvances.clear();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}
