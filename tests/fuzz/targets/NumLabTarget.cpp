// The numeric read-out's thirteen display formats fed arbitrary doubles, precisions and date
// patterns. Properties: no crash, texts of bounded length, and NaN and infinities shown as
// overflow by every format but the state text.
#include "fuzz/FuzzSupport.h"
#include "numlab/DisplayFormat.h"

#include <cmath>

ZOL_FUZZ_TARGET(numlab_format) {
    TFuzzInput in(data, size);
    TDisplayOptions options;
    options.DisplayType = TDisplay(in.Int(0, 12));
    options.Precision = in.Int(0, 15); // the read-out keeps Precision within 0..15
    options.Comma = in.Bool();
    options.ForcePlusSign = in.Bool();
    const double value = in.Double();
    options.DTFormat = in.Text(64);
    options.StateText = in.Text(32);
    const std::optional<QString> text = FormatDisplayValue(value, options);
    if (!std::isfinite(value) && options.DisplayType != dtState)
        FUZZ_CHECK(!text, QStringLiteral("a non-finite value was shown as \"%1\"").arg(*text));
    if (text)
        FUZZ_CHECK(text->size() <= 4096 + 64 * options.DTFormat.size(),
                   QStringLiteral("text of %1 characters").arg(text->size()));
    return 0;
}
