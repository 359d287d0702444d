#include "SoundMenus.h"

#include "ChartTools.h"
#include "MainForm.h"
#include "SoundPlayer.h"
#include "platform/Dialogs.h"
#include "simulation/SignalModel.h"
#include "simulation/Simulation.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>

namespace {

// The sound of the signal the window shows: a designed signal as its own source (with its exact
// period), any other one from its definition, repeating with its period (Sinc and Chirp: their
// course of 1000 ns); a formula continues in time.
TSoundSource SoundSourceOf(const TSimSettings& s) {
    if (s.Signal < kSignalCount && s.Frequency == 0 && s.Amplitude == 0)
        return SignalSoundSource(s.Signal);
    TSoundSource source;
    source.Value = SignalFunctionOf(s);
    if (s.Signal == sfSinc || s.Signal == sfChirp) {
        source.RepeatNs = kSoundCourseNs;
    } else if (s.Signal != sfFormula) {
        const double f = EffectiveFrequency(s);
        source.RepeatNs = f > 0 ? 1000 / f : 0;
    }
    return source;
}

} // namespace

TSoundPlayer* AttachSound(TForm1* form) {
    auto* player = new TSoundPlayer(form);
    player->setObjectName(QStringLiteral("Sound"));
    // The controls, not the last run: the sound follows a change even before the charts have
    // been redrawn.
    player->SetSettingsProvider([form] {
        const TSimSettings s = form->CurrentSettings();
        return TSoundSettings{SoundSourceOf(s), s.Period, scSampled, s.Filter, s.Bits};
    });
    QObject::connect(form, &TForm1::SignalChanged, player, &TSoundPlayer::Refresh);
    QObject::connect(form, &TForm1::ChainChanged, player, &TSoundPlayer::Refresh);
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
