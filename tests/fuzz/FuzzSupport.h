#pragma once
// What every fuzz target shares: a registry of entry points (so that one program can replay the
// corpora of all targets, and each libFuzzer program runs its own), a reader that turns the
// fuzzer's bytes into typed values, and the check that stops a run on a broken property.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// One target: its name (also the name of its corpus folder) and its entry point, which takes
// any bytes and returns 0.
struct TFuzzTarget {
    const char* Name;
    int (*Run)(const std::uint8_t* data, std::size_t size);
};

std::vector<TFuzzTarget>& FuzzTargets();

// A fuzzing program is built from a target's source file with ZOL_FUZZ_ONLY set to that
// target's name, so that only it registers when its file defines several.
struct TFuzzRegistration {
    TFuzzRegistration(const char* name, int (*run)(const std::uint8_t*, std::size_t)) {
#ifdef ZOL_FUZZ_ONLY
        if (std::strcmp(name, ZOL_FUZZ_ONLY) != 0) return;
#endif
        FuzzTargets().push_back({name, run});
    }
};

// Defines and registers the entry point of target `name`:
//   ZOL_FUZZ_TARGET(itl) { ... use data, size ...; return 0; }
#define ZOL_FUZZ_TARGET(name)                                                                      \
    static int FuzzRun_##name(const std::uint8_t* data, std::size_t size);                         \
    static const TFuzzRegistration gFuzzRegistration_##name(#name, FuzzRun_##name);                \
    static int FuzzRun_##name(const std::uint8_t* data, std::size_t size)

// A property that must hold for every input; a violation is a finding: it is reported on the
// error output and the run ends with abort(), which libFuzzer and the replay test both catch.
[[noreturn]] void FuzzFail(const char* file, int line, const char* condition, const QString& what);
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) FuzzFail(__FILE__, __LINE__, #condition, (what));                        \
    } while (0)

// Reads typed values from the front of the fuzzer's bytes; past the end every read gives zero
// (or an empty text), so a target never needs to check the length.
class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size) {}

    std::size_t Remaining() const { return fSize - fPos; }
    std::uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    bool Bool() { return Byte() & 1; }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(Byte()) << (8 * i);
        return v;
    }
    int Int(int lo, int hi) { // lo..hi inclusive
        const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
        return int(lo + std::int64_t(U32() % span));
    }
    // Any bit pattern: NaN, infinities, denormals and +-1e308 included.
    double AnyDouble() {
        std::uint64_t bits = std::uint64_t(U32()) | (std::uint64_t(U32()) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A double that is often one of the values that break arithmetic, otherwise any pattern.
    double Double();
    // Bytes up to the next 0 byte (consumed) or the end, at most maxLength.
    QByteArray Bytes(std::size_t maxLength = 256);
    // The same, decoded as Windows-1252.
    QString Text(std::size_t maxLength = 256);
    // Everything that is left.
    QByteArray Rest();

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
};

// Creates the QApplication that widget targets need (offscreen platform), once per process.
void EnsureFuzzApplication();
