#pragma once
// The simulated signal made audible: slowed down so that one nanosecond of the simulation lasts
// one sample at 192 kHz (1 MHz sounds as 192 Hz, the charts' 0 to 100 MHz as 0 to 19.2 kHz), and
// delivered at 48 kHz, 16-bit, mono after a low-pass that removes what 48 kHz cannot carry.
//
// Three things can be heard: the original signal, the sampled (sample-and-hold) signal, and the
// reconstructed signal, the band-limited rebuild of the samples that an ideal receiver makes.
// The sound is computed from the signal's definition as time goes on, so a periodic signal or a
// formula sounds as a steady tone; a signal that is not periodic repeats a fixed course.
//
// All three are one computation: samples x[n] = s(nP) taken every P ns, and each output sample
// at time t = 4k ns is sum over n of x[n] * g(t - nP) with a kernel g that depends on the choice:
//   original       P = 1 ns, g = the decimation low-pass (cut-off at 24 kHz)
//   sampled        g = the decimation low-pass applied to a hold of P ns
//   reconstructed  g = a windowed sinc cut off at fs/2 (or at 24 kHz when that is lower)
// Plain code, no window and no audio device.

#include "simulation/Filter.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Output sample rate (Hz) and the simulated time one output sample covers (ns).
constexpr int kSoundRate = 48000;
constexpr int kSoundNsPerSample = 4;
// The rate at which one simulated nanosecond lasts one sample: 1 MHz is heard as
// kSoundHzPerMHz Hz.
constexpr int kSoundVirtualRate = kSoundRate * kSoundNsPerSample;
constexpr double kSoundHzPerMHz = kSoundVirtualRate / 1000.0;

// The course of a signal that is not periodic (Sinc, Chirp) repeats every this many ns.
constexpr double kSoundCourseNs = 1000;

enum TSoundChoice : std::uint8_t { scOriginal = 0, scSampled, scReconstructed };

// The name on the command line: "original", "sampled", "reconstructed".
QString SoundChoiceName(TSoundChoice choice);
// The choice of a name (case-insensitive, surrounding blanks ignored); none for anything else.
std::optional<TSoundChoice> SoundChoiceFromName(const QString& name);

// Where the sound comes from: the signal's value at any time t (ns), and whether it repeats.
struct TSoundSource {
    std::function<double(double tNs)> Value;
    // Above 0: the sound uses the signal over 0 .. RepeatNs only and repeats it (time is taken
    // modulo RepeatNs). For a periodic signal this is its period (exact, and keeps the time
    // small); for a signal that is not periodic it is the course that repeats. 0: the signal
    // continues in time as it is defined (a formula, for example).
    double RepeatNs = 0;
};

// The source of test signal form (Signals.h): Sine, 3-Term Sine and Sawtooth with their periods
// (250, 500, 250 ns), Sinc and Chirp repeating their 1000 ns course. An unknown form is silent.
TSoundSource SignalSoundSource(int form);

struct TSoundSettings {
    TSoundSettings() = default;
    TSoundSettings(TSoundSource source, int period = 10, TSoundChoice choice = scSampled,
                   TFilterSettings filter = {}, int bits = 0)
        : Source(std::move(source)), Period(period), Choice(choice), Filter(filter), Bits(bits) {}

    TSoundSource Source;
    int Period = 10; // sampling period in ns (1..200 in the program; below 1 counts as 1)
    TSoundChoice Choice = scSampled;
    // The chain around the sampler, as the charts have it: the anti-aliasing filter in front of
    // the sampler and the quantiser behind it shape what the sampled and the reconstructed
    // sound are made of; the original is heard without them.
    TFilterSettings Filter;
    int Bits = 0; // 0: no quantiser, else 1..16 (Quantiser.h)
};

class TSoundVoice;

// Makes the sound block by block, continuing in time. A change of settings cross-fades from the
// current sound to the new one at the same point in time, so nothing clicks; changes that come
// during a cross-fade wait for it to end, and only the latest is played.
//
// The level: the original signal's largest swing (about its mean) is played at half of full
// scale, the same gain for all three choices; signals whose swing is below 1 V are played
// proportionally quieter. The mean (DC) is removed, and a soft limiter keeps overshoots of the
// filters from ever clipping. The very first block fades in.
class TSoundGenerator {
public:
    // Length of a cross-fade and of the fade-in (output samples, 30 ms).
    static constexpr int kFadeSamples = kSoundRate * 30 / 1000;

    TSoundGenerator();
    ~TSoundGenerator();
    TSoundGenerator(const TSoundGenerator&) = delete;
    TSoundGenerator& operator=(const TSoundGenerator&) = delete;

    // The first call starts the sound at time 0; later calls cross-fade to the new settings.
    // Without settings the generator is silent.
    void SetSettings(const TSoundSettings& settings);
    bool HasSettings() const;
    // Volume 0..1 (clamped); a change glides over a few milliseconds.
    void SetVolume(double volume);
    double Volume() const { return fVolumeTarget; }

    // The next samples, in -1..1 (never reaching either end).
    void Generate(std::span<float> out);
    // The same as 16-bit values.
    void Generate(std::span<std::int16_t> out);

    // Output samples made so far.
    std::int64_t Position() const { return fPosition; }
    // Whether a cross-fade is going on or waiting.
    bool Fading() const { return fOld != nullptr || fPending != nullptr; }

private:
    void StartFade();

    std::unique_ptr<TSoundVoice> fCurrent, fOld;
    std::unique_ptr<TSoundSettings> fPending;
    int fFadePos = 0;
    std::int64_t fPosition = 0;
    double fVolumeTarget = 1, fVolume = 1;
    std::vector<float> fScratch, fScratch16;
};

// The sound of settings from time 0 for the given number of samples, with a short fade-out at
// the end, as 16-bit values (what --export-wav writes).
std::vector<std::int16_t> RenderSound(const TSoundSettings& settings, std::int64_t samples);
