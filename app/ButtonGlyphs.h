#pragma once
// The small pictures on the buttons and the program's icon, drawn in code so the program needs no
// image files.

#include <QIcon>

QIcon AboutGlyph(); // 20 x 20, with a greyed disabled state
QIcon ExitGlyph();  // 21 x 21
QIcon OkGlyph();    // 20 x 20, the about box's OK button
// The program's picture, 32 x 32: a sine wave with its held samples. It is the window icon of
// the about box and of the main window until a language file names another one.
QIcon AboutBoxIcon();
