#pragma once
// The options of a command line applied to the main window: at the program's start, and when a
// second start hands its command line to the window already open.

class TForm1;
struct TCommandLine;

// Applies what the command line names, and only that: the signal, the sampling period, cleared
// sampling points (--no-markers) and the display options (--reconstruct, --nyquist, --alias,
// --db). Before the window's first show they are what the first show draws; after it the window
// redraws with them at once. Other options (pictures, exports, language) are not the window's.
// Nothing changed here is written to the user's settings; afterwards every change of the
// display options is saved when saveAfterwards is set. --max-frequency narrows the spectra's
// frequency axis for this start only.
void ApplyCommandLine(TForm1& form, const TCommandLine& cl, bool saveAfterwards);
