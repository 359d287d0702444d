#include "SoundMenus.h"

#include "ChartTools.h"
#include "MainForm.h"
#include "SoundPlayer.h"
#include "platform/Dialogs.h"
#include "simulation/Simulation.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>

TSoundPlayer* AttachSound(TForm1* form) {
    auto* player = new TSoundPlayer(form);
    player->setObjectName(QStringLiteral("Sound"));
    // The controls, not the last run: the sound follows a change even before the charts have
    // been redrawn.
    player->SetSettingsProvider([form] {
        const TSimSettings s = form->CurrentSettings();
        return TSoundSettings{SignalSoundSource(s.Signal), s.Period, scSampled};
    });
    QObject::connect(form->CBoxSignalForm, &QComboBox::currentIndexChanged, player,
                     &TSoundPlayer::Refresh);
    QObject::connect(form->SBarSampleFreq, &QScrollBar::valueChanged, player,
                     &TSoundPlayer::Refresh);
    form->addAction(player->ToggleAction());
    for (TChartTools* tools : form->AllChartTools())
        tools->AddMenuEntries(
            {player->ToggleAction(), player->NewChoiceMenu(tools->Menu())->menuAction()});
    // Runs after the player's own handler: a play that did not start says why.
    QObject::connect(player->ToggleAction(), &QAction::triggered, form, [form, player] {
        if (!player->Playing() && !player->Status().isEmpty())
            ShowInformation(form, player->Status());
    });
    return player;
}
