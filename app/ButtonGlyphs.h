#pragma once
// The small pictures on the about and exit buttons, drawn in code so the program needs no
// image files.

#include <QIcon>

QIcon AboutGlyph(); // 20 x 20, with a greyed disabled state
QIcon ExitGlyph();  // 21 x 21
