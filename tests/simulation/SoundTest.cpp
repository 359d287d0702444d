// The sound of the signals: which tone one hears for a signal, period and choice (found with an
// FFT), that the sound continues in time instead of looping, its level and mean, cross-fades
// without clicks, and the WAV file.
#include "simulation/Sound.h"
#include "simulation/Signals.h"
#include "simulation/SoundWav.h"

#include "common/ToneSpectrum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

TSoundSettings Settings(int form, int period, TSoundChoice choice) {
    return {SignalSoundSource(form), period, choice};
}

// The sound after the fade-in: 0.1 s are skipped, then a stretch of FFT size follows.
std::vector<float> Steady(const TSoundSettings& s, int samples = TToneSpectrum::kSize) {
    TSoundGenerator g;
    g.SetSettings(s);
    std::vector<float> skip(kSoundRate / 10);
    std::vector<float> out(static_cast<std::size_t>(samples));
    g.Generate(std::span<float>(skip));
    g.Generate(std::span<float>(out));
    return out;
}

TToneSpectrum Tones(const std::vector<float>& v) {
    return TToneSpectrum(std::span<const float>(v));
}

double Peak(std::span<const float> v) {
    double p = 0;
    for (float x : v) p = std::max(p, double(std::fabs(x)));
    return p;
}

double Mean(std::span<const float> v) {
    double s = 0;
    for (float x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// A sine of f MHz as a formula: defined for all times, not periodic as far as the sound knows.
TSoundSource Formula(double mhz, double volts = 1) {
    return {[=](double t) { return volts * std::sin(2 * std::numbers::pi * mhz * 1e-3 * t); }, 0};
}

} // namespace

TEST(Sound, TimeScale) {
    EXPECT_EQ(kSoundVirtualRate, 192000);
    EXPECT_DOUBLE_EQ(4 * kSoundHzPerMHz, 768);
    EXPECT_DOUBLE_EQ(100 * kSoundHzPerMHz, 19200);
}

TEST(Sound, StrongestTone) {
    // Frequencies: f MHz is heard at 192 f Hz; a sampled tone above fs/2 folds to |f - k fs|.
    struct Case {
        int form, period;
        TSoundChoice choice;
        double hz;
    };
    const Case cases[] = {
        {sfSine, 200, scOriginal, 768},         // 4 MHz whatever the period
        {sfSine, 10, scSampled, 768},           // fs = 100 MHz: no alias
        {sfSine, 10, scReconstructed, 768},     //
        {sfSine, 100, scSampled, 768},          // fs = 10 MHz: still above 2 x 4 MHz
        {sfSine, 200, scSampled, 192},          // fs = 5 MHz: the alias at 1 MHz
        {sfSine, 200, scReconstructed, 192},    //
        {sfSine, 150, scSampled, 512},          // fs = 6.67 MHz: 2.67 MHz
        {sfSine, 150, scReconstructed, 512},    //
        {sfSine, 3, scReconstructed, 768},      // a kernel that is also the decimation low-pass
        {sfThreeTermSine, 20, scSampled, 1536}, // 8 MHz; the 32 MHz term folds to 18 MHz and the
                                                // hold weakens it more than the 8 MHz one
        {sfSawtooth, 100, scSampled, 768},      // the fundamental stays strongest
        {sfSawtooth, 1, scOriginal, 768},       //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << ", " << c.period << " ns, "
                                        << SoundChoiceName(c.choice).toStdString());
        const TToneSpectrum t = Tones(Steady(Settings(c.form, c.period, c.choice)));
        EXPECT_NEAR(t.StrongestHz(), c.hz, 2);
    }
}

TEST(Sound, ReconstructionKeepsOnlyTheBaseband) {
    // At 200 ns the samples of the 4 MHz sine are those of a 1 MHz sine: the ideal receiver
    // rebuilds a pure 192 Hz tone. The held signal still carries the images at 4 and 6 MHz.
    const TToneSpectrum rec = Tones(Steady(Settings(sfSine, 200, scReconstructed)));
    EXPECT_LT(rec.RelativeDb(768, 192), -20);
    EXPECT_LT(rec.RelativeDb(1152, 192), -20);
    const TToneSpectrum held = Tones(Steady(Settings(sfSine, 200, scSampled)));
    EXPECT_GT(held.RelativeDb(768, 192), -20);

    // 3-Term Sine at 20 ns (fs = 50 MHz): 2 and 8 MHz stay, 32 MHz is heard at 18 MHz only.
    const TToneSpectrum three = Tones(Steady(Settings(sfThreeTermSine, 20, scReconstructed)));
    EXPECT_GT(three.RelativeDb(18 * kSoundHzPerMHz, 8 * kSoundHzPerMHz), -1);
    EXPECT_GT(three.RelativeDb(2 * kSoundHzPerMHz, 8 * kSoundHzPerMHz), -7);
    EXPECT_LT(three.RelativeDb(32 * kSoundHzPerMHz, 8 * kSoundHzPerMHz), -60);
    // The original has it where it belongs.
    const TToneSpectrum orig = Tones(Steady(Settings(sfThreeTermSine, 20, scOriginal)));
    EXPECT_GT(orig.RelativeDb(32 * kSoundHzPerMHz, 8 * kSoundHzPerMHz), -1);
    EXPECT_LT(orig.RelativeDb(18 * kSoundHzPerMHz, 8 * kSoundHzPerMHz), -60);
}

TEST(Sound, SampledOnZeroCrossingsIsSilent) {
    // Every sample of the sine at 125 ns lies on a zero crossing.
    for (TSoundChoice c : {scSampled, scReconstructed}) {
        const std::vector<float> v = Steady(Settings(sfSine, 125, c));
        EXPECT_LT(Peak(v), 1e-4) << SoundChoiceName(c).toStdString();
    }
}

TEST(Sound, ContinuesInTimeInsteadOfLooping) {
    // A 3 MHz formula (period 333.3 ns) heard whole: looping the 1000 ns window would add a buzz
    // at 192 Hz and its multiples.
    const TToneSpectrum t = Tones(Steady({Formula(3), 10, scOriginal}));
    EXPECT_NEAR(t.StrongestHz(), 576, 2);
    for (double hz : {192.0, 384.0, 960.0}) EXPECT_LT(t.RelativeDb(hz, 576), -60) << hz;

    // Sinc does not repeat by itself: its 1000 ns course repeats, a tone of 192 Hz with
    // harmonics up to the pulse's band edge near 16 MHz (3 kHz).
    const std::vector<float> sinc = Steady(Settings(sfSinc, 10, scOriginal));
    for (std::size_t k = 0; k + 250 < sinc.size(); ++k)
        ASSERT_NEAR(sinc[k + 250], sinc[k], 2e-3) << k;
    const TToneSpectrum ts = Tones(sinc);
    double harmonics = 0;
    for (int k = 1; k * 192 < 20000; ++k) harmonics += ts.Power(k * 192);
    EXPECT_GT(harmonics / ts.PowerFrom(20), 0.9999);
    EXPECT_LT(ts.PowerFrom(4000) / ts.PowerFrom(20), 0.01);
}

TEST(Sound, LevelAndMean) {
    // The original's largest swing plays at half of full scale, the same gain for every choice;
    // the mean is removed from the first block on.
    for (int form = 0; form < kSignalCount; ++form) {
        for (TSoundChoice c : {scOriginal, scSampled, scReconstructed}) {
            SCOPED_TRACE(testing::Message()
                         << "form " << form << " " << SoundChoiceName(c).toStdString());
            TSoundGenerator g;
            g.SetSettings(Settings(form, 7, c));
            std::vector<float> v(kSoundRate);
            g.Generate(std::span<float>(v));
            EXPECT_LT(Peak(v), 0.8);
            EXPECT_GT(Peak(v), 0.25);
            EXPECT_NEAR(Mean(v), 0, 0.01);
            EXPECT_NEAR(Mean(std::span<const float>(v).subspan(0, kSoundRate / 10)), 0, 0.05);
        }
    }
    EXPECT_NEAR(Peak(Steady(Settings(sfSine, 10, scOriginal))), 0.5, 0.01);
    // The sawtooth's mean of 1 V is gone.
    EXPECT_NEAR(Mean(Steady(Settings(sfSawtooth, 10, scOriginal), kSoundRate)), 0, 1e-3);
    // Below 1 V the sound is quieter in proportion.
    EXPECT_NEAR(Peak(Steady({Formula(3, 0.25), 10, scOriginal})), 0.125, 0.005);
    EXPECT_NEAR(Peak(Steady({Formula(3, 40), 10, scOriginal})), 0.5, 0.01);
}

TEST(Sound, NeverClips) {
    // A formula that is quiet while the level is measured, then makes random 10 V steps every
    // 10 ns: far too loud, and the sinc reconstruction of such samples overshoots beyond them.
    // The limiter must hold it all below full scale.
    const TSoundSource steps{[](double t) {
                                 const auto n = std::uint64_t(t / 10);
                                 const double v = t < 50000 ? 0.01 : 10;
                                 return ((n * 2654435761u) >> 13) & 1 ? v : -v;
                             },
                             0};
    for (TSoundChoice c : {scSampled, scReconstructed}) {
        TSoundGenerator g;
        g.SetSettings({steps, 10, c});
        std::vector<std::int16_t> v(kSoundRate);
        g.Generate(std::span<std::int16_t>(v));
        int peak = 0;
        for (std::int16_t x : v) peak = std::max(peak, std::abs(int(x)));
        EXPECT_LE(peak, 32767);
        EXPECT_GT(peak, 0.8 * 32767) << "the limiter was never reached";
    }
    // A formula that gives no number is silence, not noise.
    TSoundGenerator g;
    g.SetSettings({{[](double) { return std::nan(""); }, 0}, 10, scReconstructed});
    std::vector<float> v(4800);
    g.Generate(std::span<float>(v));
    EXPECT_EQ(Peak(v), 0);
}

TEST(Sound, CrossFadeWithoutClicks) {
    // Switching between a sine and its negative: cut over at once, the sound would jump by the
    // whole swing. Faded, no step exceeds what the tone itself does from sample to sample.
    const TSoundSource plus = Formula(4, 4);
    const TSoundSource minus{
        [](double t) { return -4 * std::sin(2 * std::numbers::pi * 4e-3 * t); }, 0};
    TSoundGenerator g;
    g.SetSettings({plus, 10, scOriginal});
    std::vector<float> v(kSoundRate / 2);
    const std::size_t block = 480;
    for (std::size_t i = 0; i < v.size(); i += block) {
        if (i == 9600) g.SetSettings({minus, 10, scOriginal});
        g.Generate(std::span<float>(v.data() + i, block));
    }
    const double toneStep = 0.5 * 2 * std::numbers::pi * 768 / kSoundRate; // 0.05
    for (std::size_t k = 1; k < v.size(); ++k)
        ASSERT_LT(std::fabs(v[k] - v[k - 1]), toneStep * 1.05) << k;
    // 30 ms later the negative sine plays alone: the same samples as the first sine, negated,
    // one 768 Hz period (62.5 samples) is not a whole number of samples, so compare with the
    // formula's own sound.
    const std::vector<float> ref = [&] {
        TSoundGenerator r;
        r.SetSettings({minus, 10, scOriginal});
        std::vector<float> out(v.size());
        r.Generate(std::span<float>(out));
        return out;
    }();
    EXPECT_FALSE(g.Fading());
    for (std::size_t k = 9600 + TSoundGenerator::kFadeSamples; k < v.size(); ++k)
        ASSERT_NEAR(v[k], ref[k], 3e-3) << k;
}

TEST(Sound, QuickChangesEndWithTheLatest) {
    // Dragging the scroll bar: many changes within one fade. The latest one plays within two
    // fades (60 ms), the ones in between are skipped.
    TSoundGenerator g;
    g.SetSettings(Settings(sfSine, 10, scSampled));
    std::vector<float> v(4800);
    g.Generate(std::span<float>(v));
    for (int p = 150; p <= 200; p += 10) {
        g.SetSettings(Settings(sfSine, p, scSampled));
        g.Generate(std::span<float>(v.data(), 96));
    }
    std::vector<float> rest(2 * TSoundGenerator::kFadeSamples);
    g.Generate(std::span<float>(rest));
    EXPECT_FALSE(g.Fading());
    std::vector<float> tail(TToneSpectrum::kSize);
    g.Generate(std::span<float>(tail));
    EXPECT_NEAR(Tones(tail).StrongestHz(), 192, 2);
}

TEST(Sound, Volume) {
    const std::vector<float> full = Steady(Settings(sfSine, 10, scOriginal), 4800);
    TSoundGenerator g;
    g.SetSettings(Settings(sfSine, 10, scOriginal));
    g.SetVolume(0.25);
    std::vector<float> v(kSoundRate / 10 + 4800);
    g.Generate(std::span<float>(v));
    EXPECT_NEAR(Peak(std::span<const float>(v).subspan(kSoundRate / 10)), 0.25 * Peak(full), 0.002);
    g.SetVolume(7); // clamped
    EXPECT_EQ(g.Volume(), 1);
    g.SetVolume(0);
    g.Generate(std::span<float>(v));
    EXPECT_LT(Peak(std::span<const float>(v).subspan(2400)), 1e-4);
}

TEST(Sound, ChoiceNames) {
    for (TSoundChoice c : {scOriginal, scSampled, scReconstructed})
        EXPECT_EQ(SoundChoiceFromName(SoundChoiceName(c)), c);
    EXPECT_EQ(SoundChoiceFromName(QStringLiteral(" Reconstructed ")), scReconstructed);
    for (const char* bad : {"", "sample", "originals", "sinc"})
        EXPECT_FALSE(SoundChoiceFromName(QString::fromLatin1(bad))) << bad;
}

TEST(Sound, RenderAndWav) {
    const std::vector<std::int16_t> s = RenderSound(Settings(sfSine, 200, scSampled), 4800);
    ASSERT_EQ(s.size(), 4800u);
    EXPECT_EQ(s.front(), 0); // fades in
    EXPECT_EQ(s.back(), 0);  // and out
    // Same settings, same sound.
    EXPECT_EQ(RenderSound(Settings(sfSine, 200, scSampled), 4800), s);

    const QByteArray wav = WavBytes(s);
    ASSERT_EQ(wav.size(), 44 + 2 * 4800);
    const auto u32 = [&](int at) {
        return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 |
               quint32(quint8(wav[at + 2])) << 16 | quint32(quint8(wav[at + 3])) << 24;
    };
    const auto u16 = [&](int at) { return quint16(quint8(wav[at]) | quint8(wav[at + 1]) << 8); };
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 9600);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1); // PCM
    EXPECT_EQ(u16(22), 1); // mono
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(28), 96000u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(40), 9600u);
    EXPECT_EQ(qint16(u16(44 + 2 * 2400)), s[2400]);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sine.wav"));
    EXPECT_EQ(WriteWav(path, s), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), wav);
    // A path that cannot be written leaves nothing behind.
    const QString bad = dir.filePath(QStringLiteral("missing/sine.wav"));
    EXPECT_FALSE(WriteWav(bad, s).isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sine.wav")});
}

// The chain around the sampler is heard in the sampled and the reconstructed sound: the filter's
// gain at the signal's frequency against its closed form, the quantiser's steps as the odd
// harmonics of a square wave; the original stays the signal itself.
TEST(Sound, TheChainShapesWhatTheSamplerTakes) {
    // Sine at 4 MHz (768 Hz) sampled every 10 ns, behind filters that pass it partly.
    const double plain = Tones(Steady(Settings(sfSine, 10, scSampled))).Power(768);
    for (const TFilterSettings& f :
         {TFilterSettings{fkButterworth, 4, 4}, TFilterSettings{fkButterworth, 8, 3},
          TFilterSettings{fkBessel, 4, 8}}) {
        TSoundSettings s = Settings(sfSine, 10, scSampled);
        s.Filter = f;
        const double gain = std::sqrt(Tones(Steady(s)).Power(768) / plain);
        EXPECT_NEAR(gain, AnalogMagnitude(f, 4), 0.03 * AnalogMagnitude(f, 4))
            << FilterName(f).toStdString();
        s.Choice = scOriginal; // in front of the sampler, not in the signal itself
        EXPECT_NEAR(Tones(Steady(s)).Power(768) /
                        Tones(Steady(Settings(sfSine, 10, scOriginal))).Power(768),
                    1, 1e-6);
    }
    // One bit turns the sine into a square wave: its third harmonic at a third of the
    // fundamental's amplitude (power 1/9); without the quantiser there is none.
    TSoundSettings q = Settings(sfSine, 1, scSampled);
    q.Bits = 1;
    const TToneSpectrum square = Tones(Steady(q));
    EXPECT_NEAR(square.StrongestHz(), 768, 2);
    EXPECT_NEAR(square.Power(3 * 768) / square.Power(768), 1.0 / 9, 0.01);
    const TToneSpectrum sine = Tones(Steady(Settings(sfSine, 1, scSampled)));
    EXPECT_LT(sine.Power(3 * 768) / sine.Power(768), 1e-6);
    // Sixteen bits change nothing one could hear.
    q.Bits = 16;
    EXPECT_NEAR(Tones(Steady(q)).Power(768) / sine.Power(768), 1, 1e-3);
}
