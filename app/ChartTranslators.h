#pragma once
// Makes the translation walk reach the texts of the charts' axis settings: the caption, the
// inscription and the user tick texts of every published axis (Scale1X to Scale4Y). The axis
// settings are plain objects, not components, so the walk cannot find them by itself.
//
// Called by the main window before its host link client translates it; calling it again
// replaces the registration and changes nothing.
void RegisterChartTranslators();
