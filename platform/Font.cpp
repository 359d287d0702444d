/*
 * Keeps a TFont's settings in step with a cached QFont. Each setter that changes the face rebuilds
 * the QFont, drops the cached metrics and face, then fires OnChange; a colour change only fires
 * OnChange. Faces are shared per thread in a registry keyed by name, size and style. A change of
 * the application's font database clears that registry and bumps its generation, so fonts still
 * holding an older face fetch a new one.
 */
#include "Font.h"

#include <QGuiApplication>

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
    // OnChange is not copied, so the target's own listener hears of the new settings.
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
    // Sizes below 1 become 1, so SetSize(0) stores 1 and a later SetSize(1) changes nothing.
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

namespace {

// The faces met so far, by name, size and style. Their caches describe the fonts installed when
// they were filled: a change of the installed fonts starts a new generation, and faces of an
// older one are replaced when next asked for.
struct TFaceRegistry {
    QHash<QString, std::shared_ptr<TFontFace>> Faces;
    unsigned Generation = 1;
    bool Watching = false;
};

TFaceRegistry& Registry() {
    thread_local TFaceRegistry registry;
    // The signal is connected only once an application object exists; a registry first reached
    // before that connects on a later call.
    if (!registry.Watching && qApp) {
        registry.Watching = true;
        QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, qApp, [r = &registry] {
            r->Faces.clear();
            ++r->Generation;
        });
    }
    return registry;
}

} // namespace

TFontFace& TFont::Face() const {
    TFaceRegistry& r = Registry();
    if (!fFace || fFaceGeneration != r.Generation) {
        // The key joins name, size and style bits with newlines, e.g. "Arial\n13\n1" for bold
        // 13-pixel Arial.
        const QString key = fName + QLatin1Char('\n') + QString::number(fSize) + QLatin1Char('\n') +
                            QString::number(fStyle);
        std::shared_ptr<TFontFace>& face = r.Faces[key];
        if (!face) face = std::make_shared<TFontFace>();
        fFace = face;
        fFaceGeneration = r.Generation;
    }
    return *fFace;
}

int TFont::TextAdvance(const QString& text) const {
    QHash<QString, int>& advances = Face().Advances;
    if (const auto it = advances.constFind(text); it != advances.cend()) return *it;
    // A full table is cleared whole rather than trimmed: at 1024 entries the next new text leaves
    // a table of one.
    if (advances.size() >= TFontFace::kMaxRemembered) advances.clear();
    const int w = Metrics().horizontalAdvance(text);
    advances.insert(text, w);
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
    // Both caches describe the old settings and are refilled lazily by Metrics and Face.
    fMetrics.reset();
    fFace.reset();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}
