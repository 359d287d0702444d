#pragma once
// The keys of a scroll bar as on the desktop the program was designed for: Left and Up move one
// step towards the minimum, Right and Down one step towards the maximum, PageUp and PageDown a
// page step of their own towards the minimum and the maximum, Home and End go to them.
//
// Qt's own handling differs for a horizontal scroll bar: its controls are inverted for the
// vertical case, which turns Left and Right round, and PageUp and PageDown take the page step
// that also sets the size of the thumb and the step of a click into the trough. This helper
// leaves the thumb, the trough and the mouse wheel as they are.

class QAbstractSlider;

// Installs the keys on the slider; the helper belongs to the slider. Right means towards the
// maximum unless the slider is drawn the other way round (inverted appearance, right-to-left
// layout). Keys with modifiers other than the keypad's keep Qt's handling.
void InstallScrollBarKeys(QAbstractSlider* slider, int pageStep);
