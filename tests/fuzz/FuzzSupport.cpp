/*
 * Implements the shared fuzz helpers declared in the header: the target registry, the failure
 * report, the out-of-line readers of TFuzzInput and the process-wide QApplication. The registry is
 * a function-local static, so TFuzzRegistration constructors running during static initialization
 * of any target file find it already built. Bytes, Text and Rest consume from the same position as
 * the inline readers, so the order of reads in a target decides how its bytes are split.
 */
#include "FuzzSupport.h"

#include "platform/Win1252.h"

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::vector<TFuzzTarget>& FuzzTargets() {
    static std::vector<TFuzzTarget> targets;
    return targets;
}

void FuzzFail(const char* file, int line, const char* condition, const QString& what) {
    std::fprintf(stderr, "FUZZ CHECK FAILED at %s:%d: %s\n  %s\n", file, line, condition,
                 what.toLocal8Bit().constData());
    // abort() does not flush stdio streams, so the report is flushed first to reach the log.
    std::fflush(stderr);
    std::abort();
}

double TFuzzInput::Double() {
    static const double kSpecial[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      1e308,
                                      -1e308,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::denorm_min(),
                                      1e-300,
                                      4294967296.0,
                                      9.2233720368547758e18};
    constexpr int kCount = int(sizeof kSpecial / sizeof kSpecial[0]);
    const std::uint8_t selector = Byte();
    // kCount is 16: selectors 0..31 pick each special value twice (1 in 8), 32..159 give any bit
    // pattern (half), and 160..255 give a scaled int32; for selector 200, 200 & 0x3F is 8, so the
    // divisor is 8001.
    if (selector < 2 * kCount) return kSpecial[selector % kCount];
    if (selector < 160) return AnyDouble();
    // A plain number of moderate size: what real input looks like.
    return double(std::int32_t(U32())) / double(1 + (selector & 0x3F) * 1000);
}

QByteArray TFuzzInput::Bytes(std::size_t maxLength) {
    QByteArray out;
    while (fPos < fSize && out.size() < qsizetype(maxLength)) {
        const char c = char(fData[fPos++]);
        // The 0 byte is consumed before the break, so successive Text calls read 0-separated
        // fields; stopping at maxLength leaves the next byte unread.
        if (c == 0) break;
        out.append(c);
    }
    return out;
}

QString TFuzzInput::Text(std::size_t maxLength) {
    return DecodeWin1252(Bytes(maxLength));
}

QByteArray TFuzzInput::Rest() {
    QByteArray out(reinterpret_cast<const char*>(fData + fPos), qsizetype(fSize - fPos));
    // Moving to the end makes every later read give zero or empty.
    fPos = fSize;
    return out;
}

void EnsureFuzzApplication() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they must outlive it and are static.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}
