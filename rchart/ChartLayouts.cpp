/*
 * Holds the fixed table of the seven standard layouts and looks one up by its enumeration value.
 * Each row gives the four rims, the chart caption's position, alignment and anchors, and the
 * placements of four x axes and four y axes for layers 1 to 4. The helper constants and functions
 * build the axis entries, so rows that share a placement write it once. Hidden axes still carry a
 * location and caption settings.
 */
#include "rchart/ChartLayouts.h"

namespace {

// Axes a layout shows.
constexpr TLayoutAxis XBottom{true, slBottom, 0, 0, 22, taCenter, uaSclCenter};
// In rcl_X2Bottom_Y2Left the two bottom axes differ only in ScalePos, 0 and 30, and that row's
// bottom rim grows from 40 to 70.
constexpr TLayoutAxis XBottomRight(int scalePos) {
    return {true, slBottom, scalePos, -20, 7, taRightJustify, uaSclTopLft};
}
constexpr TLayoutAxis XTopRight{true, slTop, 0, -20, -24, taRightJustify, uaSclTopLft};
constexpr TLayoutAxis YLeft1{true, slLeft, 0, 0, -16, taLeftJustify, uaSclTopLft};
// The left y axes step ScalePos by 50, and the left rim grows by 50 per axis: 50, 100, 150 and 200
// for one to four axes.
constexpr TLayoutAxis YLeft(int scalePos, int captionY = -23) {
    return {true, slLeft, scalePos, 0, captionY, taRightJustify, uaSclTopLft};
}
constexpr TLayoutAxis YRight(int captionY) {
    return {true, slRight, 0, 0, captionY, taLeftJustify, uaSclTopLft};
}
// Axes a layout hides.
constexpr TLayoutAxis XHidden{false, slBottom, 0, 10, 100, taCenter, uaSclCenter};
constexpr TLayoutAxis YHidden{false, slLeft, 0, 10, 100, taRightJustify, uaSclTopLft};
constexpr TLayoutAxis YHiddenHigh{false, slLeft, 0, 0, -23, taRightJustify, uaSclTopLft};

// Rows follow the order of TrcLayout, so a value indexes its row directly.
const std::array<TLayoutRow, 7> kLayouts{{
    // rcl_X1Bottom_Y1Left
    {40,
     20,
     50,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {XBottom, XHidden, XHidden, XHidden},
     {YLeft1, YHidden, YHidden, YHidden}},
    // rcl_X1Bottom_Y2Left
    {40,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {XBottom, XHidden, XHidden, XHidden},
     {YLeft(0), YLeft(50), YHidden, YHidden}},
    // rcl_X1Bottom_Y3Left
    {40,
     24,
     150,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {XBottom, XHidden, XHidden, XHidden},
     {YLeft(0), YLeft(50), YLeft(100), YHidden}},
    // rcl_X1Bottom_Y4Left
    {40,
     24,
     200,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {XBottom, XHidden, XHidden, XHidden},
     {YLeft(0), YLeft(50), YLeft(100), YLeft(150)}},
    // rcl_X1Bottom_Y2Both
    {40,
     24,
     50,
     50,
     0,
     -20,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {XBottom, XHidden, XHidden, XHidden},
     {YLeft(0), YRight(-23), YHidden, YHidden}},
    // rcl_X2Bottom_Y2Left
    {70,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {XBottomRight(0), XBottomRight(30), XHidden, XHidden},
     {YLeft(0), YLeft(50), YHidden, YHidden}},
    // rcl_X2Both_Y2Both
    {40,
     48,
     50,
     50,
     0,
     -46,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {XBottomRight(0), XTopRight, XHidden, XHidden},
     {YLeft(0, -40), YRight(-40), YHiddenHigh, YHiddenHigh}},
}};

} // namespace

const TLayoutRow& LayoutRow(TrcLayout layout) {
    return layout < kLayouts.size() ? kLayouts[layout] : kLayouts[0];
}
