#pragma once
// The small pictures on the buttons, drawn in code.

#include <QIcon>

QIcon AboutGlyph(); // 20 x 20, with a greyed disabled state
QIcon ExitGlyph();  // 21 x 21
QIcon OkGlyph();    // 20 x 20, the about box's OK button
