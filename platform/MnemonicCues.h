#pragma once
// Mnemonic cues: the underlined letters of labels and buttons ("&Exit" underlines the x) appear
// only while the Alt key is held down, as on the desktop the program was designed for. Without
// Alt a window looks exactly as it would without mnemonics, and Alt+letter works either way.

// Wraps the application's widget style so that it underlines mnemonics only while Alt is held,
// and starts watching the Alt key. Installed once; later calls do nothing. Needs a QApplication.
void InstallMnemonicCues();
// Whether the underlines are shown now (Alt held in the active window).
bool MnemonicCuesShown();
