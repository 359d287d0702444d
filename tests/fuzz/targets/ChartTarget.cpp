// The chart renderer fed arbitrary item coordinates (NaN, infinities, +-1e308) and axis ranges.
// Property: painting never crashes, hangs or writes outside the image.
#include "fuzz/FuzzSupport.h"
#include "rchart/RChart.h"
#include "rchart/ScaleProps.h"

ZOL_FUZZ_TARGET(chart_render) {
    EnsureFuzzApplication();
    TFuzzInput in(data, size);
    // One chart for all runs: building a chart with its 32 axis engines costs far more than a
    // run. Every setting the target touches is written again at the start of each run.
    static TRChart& chart = *new TRChart;
    chart.ClearItems();
    chart.SetBounds(0, 0, in.Int(0, 200), in.Int(0, 150));
    chart.Scale1X()->SetLogarithmic(in.Bool());
    chart.Scale1Y()->SetLogarithmic(in.Bool());
    chart.Scale1X()->SetRangeLow(in.Double());
    chart.Scale1X()->SetRangeHigh(in.Double());
    chart.Scale1Y()->SetRangeLow(in.Double());
    chart.Scale1Y()->SetRangeHigh(in.Double());
    chart.SetGridStyle(GridStyleType(in.Int(0, 7)));
    chart.SetGridDx(in.Double());
    chart.SetGridDy(in.Double());
    chart.SetIsometric(in.Bool());
    for (int n = 0; n < 64 && in.Remaining() > 0; ++n) {
        switch (in.Byte() % 12) {
        case 0:
            chart.MoveTo(in.Double(), in.Double());
            break;
        case 1:
            chart.DrawTo(in.Double(), in.Double());
            break;
        case 2:
            chart.Line(in.Double(), in.Double(), in.Double(), in.Double());
            break;
        case 3:
            chart.MarkAt(in.Double(), in.Double(), in.Int(-2, 60));
            break;
        case 4:
            chart.Rectangle(in.Double(), in.Double(), in.Double(), in.Double(), in.Bool());
            break;
        case 5:
            chart.Text(in.Double(), in.Double(), in.Text(24), in.Int(-4, 80));
            break;
        case 6:
            chart.Ellipse(in.Double(), in.Double(), in.Double(), in.Double(), in.Bool());
            break;
        case 7:
            chart.MoveRel(in.Double(), in.Double());
            break;
        case 8:
            chart.DrawRel(in.Double(), in.Double());
            break;
        case 9:
            chart.Arrow(in.Double(), in.Double(), in.Double(), in.Double(), in.Int(-5, 40),
                        in.Bool());
            break;
        case 10:
            chart.Bar3D(in.Double(), in.Double(), in.Double(), in.Double(), in.Int(-5, 40),
                        in.Int(-10, 200));
            break;
        default:
            chart.Box(in.Double(), in.Double(), in.Double(), in.Double(), TFrameStyle(in.Int(0, 5)),
                      clRed, clBlue);
            break;
        }
    }
    chart.ShowItems();
    chart.Paint();
    return 0;
}
