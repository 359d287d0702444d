// A typed formula: text of any bytes (UTF-8) compiled, and a usable one evaluated at times that
// break arithmetic. Properties: no crash, no hang; a mistake has a place inside the text and a
// message of one line; a compiled formula gives the same value at the same time, alone or in a
// row, and the check of a run's values names one of the run's instants.
#include "fuzz/FuzzSupport.h"
#include "simulation/Formula.h"
#include "simulation/Signals.h"

#include <cmath>

namespace {

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

ZOL_FUZZ_TARGET(formula) {
    TFuzzInput in(data, size);
    const QString text = QString::fromUtf8(in.Bytes(TFormula::kMaxLength + 64));
    TFormula formula;
    if (const auto error = formula.Compile(text)) {
        FUZZ_CHECK(!formula.Valid(), QStringLiteral("valid after a mistake"));
        FUZZ_CHECK(error->Position >= 0 && error->Position <= text.size(),
                   QStringLiteral("position %1 outside a text of %2")
                       .arg(error->Position)
                       .arg(text.size()));
        FUZZ_CHECK(!FormulaErrorText(*error).contains(u'\n'), QStringLiteral("message of lines"));
        return 0;
    }
    FUZZ_CHECK(formula.Valid() && formula.Text() == text, QStringLiteral("not kept"));
    double times[4], row[4];
    for (double& t : times) t = in.Double();
    formula.Evaluate(times, row, 4);
    for (int i = 0; i < 4; ++i)
        FUZZ_CHECK(Same(formula.Value(times[i]), row[i]),
                   QStringLiteral("two values at t = %1").arg(times[i]));
    const int points = 1 << in.Int(0, 6);
    if (const auto bad = CheckFormulaValues(formula, points)) {
        const double t = bad->Time;
        bool instant = t == std::trunc(t) && t >= 0 && t <= 1000;
        for (int i = 1; i <= points && !instant; ++i) instant = GridTime(i, points) == t;
        FUZZ_CHECK(instant, QStringLiteral("no instant of the run: %1").arg(t));
        FUZZ_CHECK(bad->Kind == fekNotFinite || bad->Kind == fekTooLarge,
                   QStringLiteral("value error of kind %1").arg(int(bad->Kind)));
        FUZZ_CHECK(!std::isfinite(formula.Value(t)) || std::fabs(formula.Value(t)) > 1e6,
                   QStringLiteral("a usable value at the named instant"));
    }
    // The same text compiles again.
    TFormula again;
    FUZZ_CHECK(!again.Compile(text), QStringLiteral("second compile fails"));
    return 0;
}
