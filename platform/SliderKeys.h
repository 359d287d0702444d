#pragma once
// Page keys with a step of their own for a slider or scroll bar. The slider's page step also
// sets the size of a scroll bar's thumb and the step of a click into its trough; this leaves
// both as they are and lets PageUp and PageDown move the value by a larger step. Home and End
// (minimum and maximum) and the arrow keys (single step) keep the slider's own handling.

class QAbstractSlider;

// PageUp adds step to the value, PageDown subtracts it (the other way round with inverted
// controls), limited to the slider's range. The helper belongs to the slider.
void InstallPageKeyStep(QAbstractSlider* slider, int step);
