/*
 * Builds a small grid of sound controls over a shared TSoundPlayer and keeps them in step with it.
 * User edits flow one way: the combo box, the slider and the save button call into the player. The
 * player's Changed signal flows back through Sync, which rewrites every label, item text,
 * selection and the status line from the player's state. Sync blocks the combo box's and the
 * slider's signals while it sets them, so mirroring the player never calls back into it. Showing
 * the panel asks the player for a device, and saving goes through the replaceable FileChooser.
 */
#include "SoundPanel.h"

#include "SoundPlayer.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>
#include <cmath>

TSoundPanel::TSoundPanel(TSoundPlayer* player, QWidget* parent) : QWidget(parent), fPlayer(player) {
    setObjectName(QStringLiteral("SoundPanel"));
    // The default chooser is a plain save dialogue; FileChooser is public, so it can be swapped
    // before the save button is pressed.
    FileChooser = [](QWidget* p, const QString& caption, const QString& suggested,
                     const QString& filter) {
        return QFileDialog::getSaveFileName(p, caption, suggested, filter);
    };

    PlayButton = new QToolButton(this);
    // The button carries the player's shared toggle action, so its text and enabled state follow
    // the player without Sync touching it.
    PlayButton->setDefaultAction(player->ToggleAction());
    PlayButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PlayButton->setMinimumWidth(100);
    fChoiceLabel = new QLabel(this);
    ChoiceBox = new QComboBox(this);
    // Three empty items, one per choice; Sync gives them their texts, and an item's index is the
    // choice's integer value, which the activated handler relies on.
    for (int i = 0; i < 3; ++i) ChoiceBox->addItem(QString());
    fVolumeLabel = new QLabel(this);
    VolumeSlider = new QSlider(Qt::Horizontal, this);
    VolumeSlider->setRange(0, 100);
    VolumeSlider->setMinimumWidth(80);
    fSecondsLabel = new QLabel(this);
    SecondsBox = new QDoubleSpinBox(this);
    // The same limits SaveWav checks, so the box cannot offer a length that SaveWav rejects.
    SecondsBox->setRange(TSoundPlayer::kMinSeconds, TSoundPlayer::kMaxSeconds);
    SecondsBox->setDecimals(1);
    SecondsBox->setSingleStep(0.5);
    SecondsBox->setValue(TSoundPlayer::kDefaultSeconds);
    SaveButton = new QPushButton(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    StatusLabel->setVisible(false);
    fChoiceLabel->setBuddy(ChoiceBox);
    fVolumeLabel->setBuddy(VolumeSlider);
    fSecondsLabel->setBuddy(SecondsBox);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PlayButton, 0, 0);
    grid->addWidget(fChoiceLabel, 0, 1);
    grid->addWidget(ChoiceBox, 0, 2);
    grid->addWidget(fVolumeLabel, 0, 3);
    grid->addWidget(VolumeSlider, 0, 4);
    grid->addWidget(fSecondsLabel, 1, 1);
    grid->addWidget(SecondsBox, 1, 2);
    grid->addWidget(SaveButton, 1, 3, 1, 2);
    grid->addWidget(StatusLabel, 2, 0, 1, 5);
    grid->setColumnStretch(4, 1);

    // The shortcut of the toggle works in the panel's window too.
    addAction(player->ToggleAction());
    // activated fires only for the user's own selection, so an index that Sync sets does not echo
    // back to the player.
    connect(ChoiceBox, &QComboBox::activated, this,
            [this](int index) { fPlayer->SetChoice(TSoundChoice(index)); });
    // Slider percent to the player's 0..1 volume: 80 becomes 0.8.
    connect(VolumeSlider, &QSlider::valueChanged, this,
            [this](int v) { fPlayer->SetVolume(v / 100.0); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveWavWithDialog(); });
    connect(player, &TSoundPlayer::Changed, this, &TSoundPanel::Sync);
    // Fills texts and values once before the player has emitted anything.
    Sync();
}

void TSoundPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The panel is where the user means to listen: find out now whether that can work, so that
    // the status line says so before the button is pressed.
    fPlayer->DeviceAvailable();
}

void TSoundPanel::Sync() {
    const TSoundPlayer& p = *fPlayer;
    fChoiceLabel->setText(p.Tr(QStringLiteral("BF_Sound")));
    fVolumeLabel->setText(p.Tr(QStringLiteral("BF_Volume")));
    fSecondsLabel->setText(p.Tr(QStringLiteral("BF_Length [s]")));
    SaveButton->setText(p.Tr(QStringLiteral("BF_Save Sound as WAV...")));
    for (TSoundChoice c : {scOriginal, scSampled, scReconstructed})
        ChoiceBox->setItemText(int(c), p.ChoiceAction(c)->text());
    {
        // Without the blockers, setting the slider would fire valueChanged and write a rounded
        // volume back: 0.337 would become 0.34.
        const QSignalBlocker b1(ChoiceBox), b2(VolumeSlider);
        ChoiceBox->setCurrentIndex(int(p.Choice()));
        // Rounds to the nearest percent: 0.337 gives 33.7 and shows 34.
        VolumeSlider->setValue(int(std::lround(p.Volume() * 100)));
    }
    const QString status = p.Status();
    StatusLabel->setText(status);
    // Hidden while empty, so the third grid row takes no room.
    StatusLabel->setVisible(!status.isEmpty());
}

bool TSoundPanel::SaveWavWithDialog() {
    if (!FileChooser) return false;
    QString dir = fLastDir;
    // The start directory falls back from the last one used, to the documents folder, to the home
    // folder.
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    const QString suggested =
        QDir(dir).filePath(QStringLiteral("sound-%1.wav").arg(SoundChoiceName(fPlayer->Choice())));
    QString path = FileChooser(this, fPlayer->Tr(QStringLiteral("BF_Save Sound as WAV")), suggested,
                               fPlayer->Tr(QStringLiteral("BF_WAV Sound (*.wav)")));
    // An empty path is a cancelled dialogue.
    if (path.isEmpty()) return false;
    // Only a missing suffix gets ".wav": "tone" becomes "tone.wav", while "tone.raw" stays as
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".wav");
    // Remembered even if writing then fails, so the next dialogue opens in the same place.
    fLastDir = QFileInfo(path).absolutePath();
    const QString error = fPlayer->SaveWav(path, SecondsBox->value());
    if (error.isEmpty()) return true;
    ShowInformation(this, fPlayer->Tr(QStringLiteral("BF_The sound could not be saved.")) +
                              QLatin1Char('\n') + error);
    return false;
}
