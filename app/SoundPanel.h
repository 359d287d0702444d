#pragma once
// TSoundPanel: the controls of the sound in one small widget, for a window that offers it: the
// play/stop button, the choice of what is heard (original, sampled, reconstructed), the volume,
// the length and the button that saves the sound as WAV, and a status line that says when no
// audio device is there. It shows and changes the state of a TSoundPlayer (which the chart
// menus share), and looks for an audio device when it is first shown.

#include "ChartTools.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class TSoundPlayer;

class TSoundPanel : public QWidget {
    Q_OBJECT

public:
    // player must outlive the panel.
    explicit TSoundPanel(TSoundPlayer* player, QWidget* parent = nullptr);

    TSoundPlayer* Player() const { return fPlayer; }

    QToolButton* PlayButton = nullptr;
    QComboBox* ChoiceBox = nullptr;
    QSlider* VolumeSlider = nullptr; // 0..100 %
    QDoubleSpinBox* SecondsBox = nullptr;
    QPushButton* SaveButton = nullptr;
    QLabel* StatusLabel = nullptr; // hidden while there is nothing to say

    // The file chooser of the save button (a save dialogue unless replaced).
    TSaveFileChooser FileChooser;
    // The save button's work: asks for a file and writes the sound; an information dialogue
    // says why when it fails. False for a cancel or a failure.
    bool SaveWavWithDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Sync();

    TSoundPlayer* fPlayer;
    QLabel* fChoiceLabel = nullptr;
    QLabel* fVolumeLabel = nullptr;
    QLabel* fSecondsLabel = nullptr;
    QString fLastDir;
};
