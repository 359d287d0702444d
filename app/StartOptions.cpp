/*
 * Applies a parsed command line to a main window: signal and sampling first, then the teaching
 * options, the processing chain and the spectrum's frequency top. Saving of teaching options is
 * off while they are set and is switched to saveAfterwards at the end. Options given for one start
 * are therefore saved only when the caller asks.
 */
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
        // Whether the window has drawn a run decides how a new signal is applied.
        const bool drawn = form.RunCount() > 0;
        const TSimSettings was = form.CurrentSettings();
        // -1 stands for no signal given; the period falls back to the scroll bar, and markers stay
        // as shown unless the command line turns them off.
        form.ApplyStartOptions(cl.Signal.value_or(-1),
                               cl.Period.value_or(form.SBarSampleFreq->value()),
                               !cl.NoMarkers && form.CBoxShowSamples->isChecked());
        if (!drawn) {
            // A window that has not drawn yet takes the frequency and amplitude as given, 0 where
            // one is missing.
            if (signalOptions)
                form.ApplyStartSignal(cl.Frequency.value_or(0), cl.Amplitude.value_or(0),
                                      cl.Expression);
        } else if (cl.Signal || signalOptions) {
            // A window that has drawn already shows the new signal now, drawn once; a frequency
            // or amplitude alone applies to the signal it shows.
            const int signal = cl.Signal.value_or(was.Signal);
            const QString formula = cl.Expression.isEmpty() ? was.Formula : cl.Expression;
            // The shown signal's values are kept only when the signal stays the same. For example,
            // signal 2 at 5 MHz with only an amplitude given stays at 5 MHz, while a new signal
            // without a frequency gets 0.
            form.SetSignal(signal, cl.Frequency.value_or(signal == was.Signal ? was.Frequency : 0),
                           cl.Amplitude.value_or(signal == was.Signal ? was.Amplitude : 0),
                           formula);
        } else {
            // Only the period or the markers changed: the shown signal is recomputed once.
            form.RecalcAndShow();
        }
    }
    TTeachingOptions& options = *form.Options;
    // An unknown name gives no kind and leaves the option as it is.
    if (const auto kind = ReconstructionKindFromName(cl.Reconstruct))
        options.SetReconstruction(*kind);
    if (cl.Nyquist) options.SetNyquistMarker(true);
    if (cl.Alias) options.SetAliasReadout(true);
    if (cl.Db) options.SetPowerInDb(true);
    if (cl.AliasCurve) options.SetAliasCurve(true);
    if (cl.Images) options.SetImages(true);
    if (const auto style = SampleStyleFromName(cl.Samples)) options.SetSampleStyle(*style);
    if (cl.ShowFiltered) options.SetFilteredCurve(true);
    if (cl.ShowError) options.SetQuantisationError(true);
    // The chain is not kept between starts; the parts given on the command line replace those
    // of the window's chain (all off in a new window).
    if (cl.Filter || cl.Bits || cl.Window) {
        TChainSettings chain = form.Chain();
        if (cl.Filter) chain.Filter = *cl.Filter;
        if (cl.Bits) chain.Bits = *cl.Bits;
        if (cl.Window) {
            chain.Window = cl.Window->Window;
            chain.KaiserBeta = cl.Window->KaiserBeta;
        }
        form.SetChain(chain);
    }
    if (cl.MaxFrequency) form.SetSpectrumFrequencyTop(*cl.MaxFrequency);
    form.SetSaveTeachingOptions(saveAfterwards);
}
