#pragma once
// TSoundPlayer: plays the sound of the current signal live through the audio output (48 kHz,
// 16-bit, mono) and saves it as WAV. It asks a settings provider for the signal and the period
// whenever Refresh() is called and keeps the choice (original, sampled, reconstructed) and the
// volume itself; while it plays, every change cross-fades to the new sound.
//
// Nothing touches the audio system until playback is first asked for: then the player looks
// for an output device. Without one (no sound server, for example) it says so in Status(),
// disables its play action and stays silent; it never blocks.
//
// Its actions serve every place that offers sound: "Play Sound"/"Stop Sound" (Ctrl+P, and the
// keyboard's media play key) and the three choices. Texts are "BF_" keys shown through a text
// mapper, as in TChartTools.

#include "simulation/Sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QMediaDevices;
class QMenu;
class QTimer;
class QWidget;

// The sound generator as a device the audio sink reads from (pull mode): every read makes as
// many whole samples as asked for, so it never runs dry. Open it unbuffered, so that nothing is
// made ahead of what the sink asks for.
class TSoundStream : public QIODevice {
    Q_OBJECT

public:
    explicit TSoundStream(TSoundGenerator* generator, QObject* parent = nullptr);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TSoundGenerator* fGenerator;
};

class TSoundPlayer : public QObject {
    Q_OBJECT

public:
    // Audio the sink holds ahead (ms): small, so that a change is heard at once, and large
    // enough that a redraw of the charts on the same thread does not let it run dry.
    static constexpr int kBufferMs = 60;
    // Length of a saved sound (seconds): the allowed range and the default.
    static constexpr double kMinSeconds = 0.1, kMaxSeconds = 60, kDefaultSeconds = 2;

    explicit TSoundPlayer(QObject* parent = nullptr);
    ~TSoundPlayer() override;

    // The signal and the period to play (the choice in the result is ignored: the player's
    // own counts). Unset or before any call: silence.
    using TSettingsProvider = std::function<TSoundSettings()>;
    void SetSettingsProvider(TSettingsProvider provider);
    // Reads the provider again; while playing, the sound cross-fades to the new settings.
    void Refresh();
    // What the player would play now: the provider's signal and period with the choice.
    TSoundSettings CurrentSettings() const;

    TSoundChoice Choice() const { return fChoice; }
    void SetChoice(TSoundChoice choice);
    // 0..1 (clamped).
    double Volume() const { return fVolume; }
    void SetVolume(double volume);

    // Starts playback; false (with Status() saying why) when there is no output device or the
    // device refuses.
    bool Play();
    // Stops playback after a short fade-out.
    void Stop();
    void Toggle();
    bool Playing() const { return fPlaying; }

    // Whether an output device exists (looks for one the first time and after a device
    // change). The first call connects to the audio system.
    bool DeviceAvailable();
    // One line for the user while something is wrong ("BF_" key, mapped); empty while all is
    // well.
    QString Status() const;

    // Renders seconds (kMinSeconds..kMaxSeconds) of the current sound from time 0 and writes it
    // as WAV (complete or not at all). Empty on success, else one line naming the reason (a file
    // that cannot be written in the language of the text mapper).
    QString SaveWav(const QString& path, double seconds) const;

    // The play/stop toggle (its text follows the state) and the choices, shared by all menus.
    QAction* ToggleAction() const { return fToggle; }
    QAction* ChoiceAction(TSoundChoice choice) const;
    // A "Sound" sub-menu with the three choices, owned by parent (texts follow the mapper).
    QMenu* NewChoiceMenu(QWidget* parent);

    // Texts: the mapper turns every "BF_" key into the shown text; setting it retranslates.
    void SetTextMapper(std::function<QString(const QString&)> mapper);
    QString Tr(const QString& key) const;

    // Where the audio output comes from; tests replace it (a null device means none).
    // The default is the system's default output, watched for changes.
    std::function<QAudioDevice()> DeviceFinder;
    // The audio sink while playing (null otherwise), and the samples handed to it so far.
    QAudioSink* Sink() const { return fSink; }
    std::int64_t SamplesHandedOut() const { return fGenerator ? fGenerator->Position() : 0; }

signals:
    // After the state (playing, choice, volume, status, device) changed.
    void Changed();

private:
    void Retranslate();
    void SetStatusKey(const QString& key);
    void SinkStateChanged();
    void FinishStop();

    TSettingsProvider fProvider;
    TSoundChoice fChoice = scSampled;
    double fVolume = 0.8;
    bool fPlaying = false;
    std::optional<bool> fDevice; // unknown until first asked
    QString fStatusKey;
    std::function<QString(const QString&)> fMapper;

    std::unique_ptr<TSoundGenerator> fGenerator;
    QPointer<TSoundStream> fStream;
    QPointer<QAudioSink> fSink;
    QTimer* fStopTimer = nullptr;
    QMediaDevices* fDevices = nullptr;

    QAction* fToggle = nullptr;
    QActionGroup* fChoiceGroup = nullptr;
    std::vector<std::pair<TSoundChoice, QAction*>> fChoiceActions;
    std::vector<QPointer<QMenu>> fMenus;
};
