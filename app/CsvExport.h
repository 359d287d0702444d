#pragma once
// Writing the data of one simulation run as CSV files, all or nothing.

#include "hostlink/LanguageFiles.h"
#include "simulation/RunCsv.h"

#include <QString>

// Writes signal.csv, sampled.csv, spectrum.csv, sampled-spectrum.csv and parameters.csv into
// dir (which must exist), each with a header line, numbers in full double precision. Either all
// five files are written or none is changed. Returns an empty string on success, else a one-line message: one
// of the program's messages (CommandLine.h) in the language of `texts`, English without them.
QString WriteRunCsv(const QString& dir, const TRunData& data, const TMessageTexts& texts = {});
