/*
 * Plays the generated sound live through a Qt audio sink in pull mode and renders it to WAV on
 * request. The generator, the stream that wraps it and the sink exist only from Play until
 * FinishStop. Stop mutes the generator at once, and a single-shot timer runs FinishStop once the
 * sink has drained, so a Play within that time resumes the same sink. Whether a device exists is
 * cached in fDevice and cleared when the outputs change or the sink fails. Status, action texts
 * and menu titles all pass through fMapper, and each visible change ends in Changed.
 */
#include "SoundPlayer.h"

#include "CommandLine.h"
#include "simulation/SoundWav.h"
#include "translation/TextRules.h"

#include <QAction>
#include <QActionGroup>
#include <QAudioFormat>
#include <QAudioSink>
#include <QKeySequence>
#include <QMediaDevices>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The default mapper strips this prefix, so a key shows as its plain text until a text mapper is
// set.
const QString kMarker = QStringLiteral("BF_");
const QString kNoDevice =
    QStringLiteral("BF_No audio device found: the sound can be saved as WAV but not played here.");
const QString kDeviceFailed = QStringLiteral("BF_Playback stopped: the audio device failed.");
const QString kBadFormat =
    QStringLiteral("BF_The audio device cannot play 48 kHz, 16-bit mono sound.");

// One channel of signed 16-bit samples: two bytes per sample, which readData and bytesAvailable
// assume.
QAudioFormat SoundFormat() {
    QAudioFormat f;
    f.setSampleRate(kSoundRate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

} // namespace

// ---------------------------------------------------------------- stream

TSoundStream::TSoundStream(TSoundGenerator* generator, QObject* parent)
    : QIODevice(parent), fGenerator(generator) {}

// Reports one second of samples (kSoundRate × 2 bytes) plus whatever the base class holds, so a
// reader never sees the stream as empty.
qint64 TSoundStream::bytesAvailable() const {
    // Endless: as much as a reader may ask for at once.
    return (qint64(kSoundRate) * 2) + QIODevice::bytesAvailable();
}

qint64 TSoundStream::readData(char* data, qint64 maxSize) {
    // An odd request drops its last byte: 7 bytes give 3 samples and 6 bytes, so no sample is
    // split between reads.
    const qint64 samples = maxSize / 2;
    if (samples <= 0) return 0;
    // A fresh block per read; the samples are copied in the machine's own byte order.
    std::vector<std::int16_t> block(static_cast<std::size_t>(samples));
    fGenerator->Generate(std::span<std::int16_t>(block));
    std::memcpy(data, block.data(), std::size_t(samples) * 2);
    return samples * 2;
}

// ---------------------------------------------------------------- player

TSoundPlayer::TSoundPlayer(QObject* parent) : QObject(parent) {
    // "BF_Sound" becomes "Sound"; text without the prefix passes unchanged.
    fMapper = [](const QString& text) {
        return text.startsWith(kMarker) ? text.mid(kMarker.size()) : text;
    };
    fStopTimer = new QTimer(this);
    fStopTimer->setSingleShot(true);
    connect(fStopTimer, &QTimer::timeout, this, &TSoundPlayer::FinishStop);

    fToggle = new QAction(this);
    fToggle->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_MediaPlay),
                           QKeySequence(Qt::Key_MediaTogglePlayPause)});
    // Works in any window that adds the action, which is why the panel adds it too.
    fToggle->setShortcutContext(Qt::WindowShortcut);
    connect(fToggle, &QAction::triggered, this, [this] { Toggle(); });

    fChoiceGroup = new QActionGroup(this);
    for (TSoundChoice c : {scOriginal, scSampled, scReconstructed}) {
        auto* a = new QAction(this);
        a->setCheckable(true);
        a->setActionGroup(fChoiceGroup);
        // The group keeps one choice checked; at start that is fChoice's default.
        a->setChecked(c == fChoice);
        connect(a, &QAction::triggered, this, [this, c] { SetChoice(c); });
        fChoiceActions.emplace_back(c, a);
    }
    Retranslate();
}

TSoundPlayer::~TSoundPlayer() {
    // A pending fade timer must not fire on a half-destroyed player, so it stops before the sink
    // is torn down.
    fStopTimer->stop();
    FinishStop();
}

void TSoundPlayer::SetSettingsProvider(TSettingsProvider provider) {
    fProvider = std::move(provider);
    Refresh();
}

TSoundSettings TSoundPlayer::CurrentSettings() const {
    TSoundSettings s;
    if (fProvider) s = fProvider();
    // Without a provider, or with one that gives no function, the source is a constant zero, so
    // the generator and the renderer always have something to call.
    if (!s.Source.Value) s.Source = {[](double) { return 0.0; }, 0};
    s.Choice = fChoice;
    return s;
}

void TSoundPlayer::Refresh() {
    // Only while playing: a fading or stopped player reads the provider again at the next Play.
    if (fGenerator && fPlaying) fGenerator->SetSettings(CurrentSettings());
}

void TSoundPlayer::SetChoice(TSoundChoice choice) {
    // Values past scReconstructed are ignored.
    if (choice > scReconstructed) return;
    // Rechecked before the equality test, so the actions match the choice even when it did not
    // change.
    for (const auto& [c, a] : fChoiceActions) a->setChecked(c == choice);
    if (choice == fChoice) return;
    fChoice = choice;
    Refresh();
    emit Changed();
}

void TSoundPlayer::SetVolume(double volume) {
    // NaN and infinities become 0, then 1.5 clamps to 1 and -0.2 to 0.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0, 0.0, 1.0);
    if (volume == fVolume) return;
    fVolume = volume;
    if (fGenerator && fPlaying) fGenerator->SetVolume(fVolume);
    emit Changed();
}

bool TSoundPlayer::DeviceAvailable() {
    if (!fDevice) {
        // The watcher is made once, and only when no DeviceFinder is set.
        if (!DeviceFinder && !fDevices) {
            // Told when devices come and go (a sound server started later, a headset).
            fDevices = new QMediaDevices(this);
            connect(fDevices, &QMediaDevices::audioOutputsChanged, this, [this] {
                // Clears the cached answer so the next call looks again.
                fDevice.reset();
                DeviceAvailable();
            });
        }
        const QAudioDevice d = DeviceFinder ? DeviceFinder() : QMediaDevices::defaultAudioOutput();
        fDevice = !d.isNull();
        // A player that is already playing keeps its toggle, so it can still be stopped.
        fToggle->setEnabled(*fDevice || fPlaying);
        if (!*fDevice) {
            SetStatusKey(kNoDevice);
        } else if (fStatusKey == kNoDevice) {
            SetStatusKey(QString());
        }
        emit Changed();
    }
    return *fDevice;
}

bool TSoundPlayer::Play() {
    if (fPlaying) return true;
    if (fSink && fStopTimer->isActive()) {
        // Still fading out: take the sound back.
        fStopTimer->stop();
        fGenerator->SetVolume(fVolume);
        fGenerator->SetSettings(CurrentSettings());
        fPlaying = true;
        Retranslate();
        emit Changed();
        return true;
    }
    // The cache holds only a bool, so the device itself is looked up again below.
    if (!DeviceAvailable()) return false;
    const QAudioDevice device = DeviceFinder ? DeviceFinder() : QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = SoundFormat();
    if (device.isNull() || !device.isFormatSupported(format)) {
        SetStatusKey(device.isNull() ? kNoDevice : kBadFormat);
        return false;
    }
    fGenerator = std::make_unique<TSoundGenerator>();
    fGenerator->SetVolume(fVolume);
    fGenerator->SetSettings(CurrentSettings());
    fStream = new TSoundStream(fGenerator.get(), this);
    // Unbuffered: a buffered device would read 16 kB (170 ms) ahead and delay every change.
    fStream->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    fSink = new QAudioSink(device, format, this);
    // bytesForDuration takes microseconds: 60 ms becomes 60000.
    fSink->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
    connect(fSink, &QAudioSink::stateChanged, this, &TSoundPlayer::SinkStateChanged);
    fSink->start(fStream);
    // A sink that fails at once may already have been dropped by SinkStateChanged.
    if (!fSink || fSink->error() != QAudio::NoError || fSink->state() == QAudio::StoppedState) {
        FinishStop();
        SetStatusKey(kDeviceFailed);
        return false;
    }
    fPlaying = true;
    if (fStatusKey == kDeviceFailed || fStatusKey == kBadFormat) SetStatusKey(QString());
    Retranslate();
    emit Changed();
    return true;
}

void TSoundPlayer::Stop() {
    if (!fPlaying) return;
    fPlaying = false;
    // Fade out, then let the sink play what it holds before it stops.
    if (fGenerator) fGenerator->SetVolume(0);
    // Buffer length plus a margin: 60 + 60 gives 120 ms for the sink to play the muted samples it
    // holds.
    fStopTimer->start(kBufferMs + 60);
    // An unknown device state leaves the toggle enabled.
    fToggle->setEnabled(fDevice.value_or(true));
    Retranslate();
    emit Changed();
}

void TSoundPlayer::Toggle() {
    if (fPlaying)
        Stop();
    else
        Play();
}

void TSoundPlayer::FinishStop() {
    if (fSink) {
        // Disconnected first, so the state change that stop emits does not reach SinkStateChanged.
        fSink->disconnect(this);
        fSink->stop();
        delete fSink;
    }
    // fSink and fStream are QPointers, so they read null once deleted, which the fade check in
    // Play relies on.
    delete fStream;
    fGenerator.reset();
}

void TSoundPlayer::SinkStateChanged() {
    // Reacts only to a stop with an error; normal stops and other states pass.
    if (!fSink || fSink->state() != QAudio::StoppedState || fSink->error() == QAudio::NoError)
        return;
    // The device went away (the sound server ended, for example). The sink is in the middle of
    // telling us, so it goes once the event loop is back.
    fStopTimer->stop();
    fSink->disconnect(this);
    fSink->deleteLater();
    fSink = nullptr;
    delete fStream;
    fGenerator.reset();
    fPlaying = false;
    // Unknown again, so the next DeviceAvailable looks for a device afresh.
    fDevice.reset();
    SetStatusKey(kDeviceFailed);
    Retranslate();
    emit Changed();
}

QString TSoundPlayer::Status() const {
    return fStatusKey.isEmpty() ? QString() : Tr(fStatusKey);
}

void TSoundPlayer::SetStatusKey(const QString& key) {
    // An unchanged key emits nothing.
    if (fStatusKey == key) return;
    fStatusKey = key;
    emit Changed();
}

QString TSoundPlayer::SaveWav(const QString& path, double seconds) const {
    // Written as a negation so that NaN fails too, since every comparison with it is false.
    if (!(seconds >= kMinSeconds && seconds <= kMaxSeconds))
        return QStringLiteral("the length %1 s is not from %2 to %3 seconds")
            .arg(seconds)
            .arg(kMinSeconds)
            .arg(kMaxSeconds);
    if (path.isEmpty()) return QStringLiteral("no file name given");
    // Rounded sample count: 0.1 s gives 0.1 × kSoundRate samples.
    const auto samples = std::int64_t(std::lround(seconds * kSoundRate));
    const QString error = WriteWav(path, RenderSound(CurrentSettings(), samples));
    if (error.isEmpty()) return QString();
    // The message gets the key prefix so it is mapped like the other texts; then the path and the
    // writer's error fill its arguments.
    return SubstituteArgs(Tr(QStringLiteral("BF_") + QString::fromLatin1(kCannotWriteMessage)),
                          {ShownValue(path), error});
}

QAction* TSoundPlayer::ChoiceAction(TSoundChoice choice) const {
    for (const auto& [c, a] : fChoiceActions)
        if (c == choice) return a;
    return nullptr;
}

QMenu* TSoundPlayer::NewChoiceMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const auto& [c, a] : fChoiceActions) menu->addAction(a);
    // Kept as QPointers, so menus that their parent has destroyed are skipped when retranslating.
    fMenus.emplace_back(menu);
    Retranslate();
    return menu;
}

void TSoundPlayer::SetTextMapper(std::function<QString(const QString&)> mapper) {
    // An empty mapper is ignored, so Tr always has a function to call.
    if (!mapper) return;
    fMapper = std::move(mapper);
    Retranslate();
    emit Changed();
}

QString TSoundPlayer::Tr(const QString& key) const {
    return fMapper(key);
}

void TSoundPlayer::Retranslate() {
    fToggle->setText(
        Tr(fPlaying ? QStringLiteral("BF_Stop Sound") : QStringLiteral("BF_Play Sound")));
    const QString keys[] = {QStringLiteral("BF_Original Signal"),
                            QStringLiteral("BF_Sampled Signal"),
                            QStringLiteral("BF_Reconstructed Signal")};
    // keys is indexed by the choice's value, so its order must follow the TSoundChoice values.
    for (const auto& [c, a] : fChoiceActions) a->setText(Tr(keys[c]));
    for (const QPointer<QMenu>& m : fMenus)
        if (m) m->setTitle(Tr(QStringLiteral("BF_Sound")));
}
