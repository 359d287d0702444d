// The program's command line: arguments separated by 0 bytes. Properties: no crash, a result
// that either names one error or carries checked values only.
#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"
#include "simulation/Formula.h"
#include "simulation/SignalModel.h"

// Builds a command line with a fixed program name and up to 63 arguments from the 0-separated
// fields, parses it, and checks that an accepted result holds each present option within its
// range.
ZOL_FUZZ_TARGET(command_line) {
    TFuzzInput in(data, size);
    QStringList arguments{QStringLiteral("sampling-theorem")};
    while (in.Remaining() > 0 && arguments.size() < 64) arguments << in.Text(128);
    const TCommandLine cl = ParseCommandLine(arguments);
    if (cl.Error.isEmpty()) {
        // The message is built only when the condition fails, which needs the option present, so
        // the dereference there never sees an empty optional.
        FUZZ_CHECK(!cl.Period || (*cl.Period >= 1 && *cl.Period <= 200),
                   QStringLiteral("period %1 accepted").arg(*cl.Period));
        FUZZ_CHECK(!cl.Signal || (*cl.Signal >= 0 && *cl.Signal < kAllSignalCount),
                   QStringLiteral("signal %1 accepted").arg(*cl.Signal));
        FUZZ_CHECK(!cl.Frequency ||
                       (*cl.Frequency >= kMinFrequency && *cl.Frequency <= kMaxFrequency),
                   QStringLiteral("frequency %1 accepted").arg(*cl.Frequency));
        FUZZ_CHECK(!cl.Amplitude ||
                       (*cl.Amplitude >= kMinAmplitude && *cl.Amplitude <= kMaxAmplitude),
                   QStringLiteral("amplitude %1 accepted").arg(*cl.Amplitude));
        FUZZ_CHECK(cl.Expression.isEmpty() || !ValidateFormula(cl.Expression),
                   QStringLiteral("formula accepted with a mistake"));
        const QSize size = cl.RenderSize;
        // An invalid size means none was given; a valid one needs a render file and both
        // dimensions within the minimum and maximum.
        FUZZ_CHECK(!size.isValid() ||
                       (!cl.RenderFile.isEmpty() && size.width() >= kMinRenderSize.width() &&
                        size.height() >= kMinRenderSize.height() &&
                        size.width() <= kMaxRenderSize.width() &&
                        size.height() <= kMaxRenderSize.height()),
                   QStringLiteral("size %1x%2 accepted").arg(size.width()).arg(size.height()));
        FUZZ_CHECK(!cl.Bits || (*cl.Bits >= 1 && *cl.Bits <= 16),
                   QStringLiteral("bits %1 accepted").arg(*cl.Bits));
        // An inactive filter passes whatever its order and cutoff.
        FUZZ_CHECK(!cl.Filter || !cl.Filter->Active() ||
                       (cl.Filter->Order >= 1 && cl.Filter->Order <= 8 &&
                        cl.Filter->CutoffMHz >= 0.1 && cl.Filter->CutoffMHz <= 500),
                   QStringLiteral("filter %1 accepted").arg(FilterName(*cl.Filter)));
        FUZZ_CHECK(!cl.Window || (cl.Window->Window <= kLastWeightingWindow &&
                                  cl.Window->KaiserBeta >= 0 && cl.Window->KaiserBeta <= 50),
                   QStringLiteral("window %1 accepted").arg(int(cl.Window->Window)));
    } else {
        // A rejected command line must report its error as a single line.
        FUZZ_CHECK(!cl.Error.contains(u'\n'), QStringLiteral("error of several lines"));
    }
    return 0;
}
