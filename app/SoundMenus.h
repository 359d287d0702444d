#pragma once
// The sound in the main window: a TSoundPlayer that plays the signal and the period of the
// window's controls (following every change of them), its "Play Sound"/"Stop Sound" entry and
// "Sound" sub-menu at the end of every chart's context menu, and its shortcut anywhere in the
// window. A play that fails says why in an information dialogue.

class TForm1;
class TSoundPlayer;

// Creates the player as a child of form (after the chart tools exist) and wires it.
TSoundPlayer* AttachSound(TForm1* form);
