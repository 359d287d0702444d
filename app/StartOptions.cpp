#include "StartOptions.h"

#include "CommandLine.h"
#include "MainForm.h"
#include "TeachingOptions.h"
#include "simulation/Reconstruction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>

void ApplyCommandLine(TForm1& form, const TCommandLine& cl, bool saveAfterwards) {
    form.SetSaveTeachingOptions(false);
    if (cl.Signal || cl.Period || cl.NoMarkers) {
        form.ApplyStartOptions(cl.Signal.value_or(-1),
                               cl.Period.value_or(form.SBarSampleFreq->value()),
                               !cl.NoMarkers && form.CBoxShowSamples->isChecked());
        // A window that has drawn already shows the new run now, drawn once.
        if (form.RunCount() > 0) {
            if (cl.Signal) {
                const QSignalBlocker block(form.CBoxSignalForm);
                form.CBoxSignalForm->setCurrentIndex(*cl.Signal);
            }
            form.RecalcAndShow();
        }
    }
    TTeachingOptions& options = *form.Options;
    if (const auto kind = ReconstructionKindFromName(cl.Reconstruct))
        options.SetReconstruction(*kind);
    if (cl.Nyquist) options.SetNyquistMarker(true);
    if (cl.Alias) options.SetAliasReadout(true);
    if (cl.Db) options.SetPowerInDb(true);
    form.SetSaveTeachingOptions(saveAfterwards);
}
