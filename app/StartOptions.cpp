#include "StartOptions.h"

#include "CommandLine.h"
#include "MainForm.h"
#include "TeachingOptions.h"
#include "simulation/Reconstruction.h"
#include "simulation/Simulation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>

void ApplyCommandLine(TForm1& form, const TCommandLine& cl, bool saveAfterwards) {
    form.SetSaveTeachingOptions(false);
    const bool signalOptions = cl.Frequency || cl.Amplitude || !cl.Expression.isEmpty();
    if (cl.Signal || cl.Period || cl.NoMarkers || signalOptions) {
        const bool drawn = form.RunCount() > 0;
        const TSimSettings was = form.CurrentSettings();
        form.ApplyStartOptions(cl.Signal.value_or(-1),
                               cl.Period.value_or(form.SBarSampleFreq->value()),
                               !cl.NoMarkers && form.CBoxShowSamples->isChecked());
        if (!drawn) {
            if (signalOptions)
                form.ApplyStartSignal(cl.Frequency.value_or(0), cl.Amplitude.value_or(0),
                                      cl.Expression);
        } else if (cl.Signal || signalOptions) {
            // A window that has drawn already shows the new signal now, drawn once; a frequency
            // or amplitude alone applies to the signal it shows.
            const int signal = cl.Signal.value_or(was.Signal);
            const QString formula = cl.Expression.isEmpty() ? was.Formula : cl.Expression;
            form.SetSignal(signal, cl.Frequency.value_or(signal == was.Signal ? was.Frequency : 0),
                           cl.Amplitude.value_or(signal == was.Signal ? was.Amplitude : 0),
                           formula);
        } else {
            form.RecalcAndShow();
        }
    }
    TTeachingOptions& options = *form.Options;
    if (const auto kind = ReconstructionKindFromName(cl.Reconstruct))
        options.SetReconstruction(*kind);
    if (cl.Nyquist) options.SetNyquistMarker(true);
    if (cl.Alias) options.SetAliasReadout(true);
    if (cl.Db) options.SetPowerInDb(true);
    if (cl.MaxFrequency) form.SetSpectrumFrequencyTop(*cl.MaxFrequency);
    form.SetSaveTeachingOptions(saveAfterwards);
}
