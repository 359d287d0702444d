#pragma once
// The program's icon, from the designed icon set (app/data/icons) compiled into the program.

#include <QIcon>

// Every size of the set; the toolkit picks the one that fits.
QIcon ProgramIcon();
