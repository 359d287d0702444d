#pragma once
// The sound as a WAV file: RIFF, PCM, 48 kHz, 16-bit, mono.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

// The whole file: the 44-byte header and the samples, little-endian.
QByteArray WavBytes(std::span<const std::int16_t> samples);

// Writes the file through a temporary file beside it, so that it is either complete or not
// there at all (an existing file stays as it was). Empty on success, else the reason (the
// system's words, without the file name).
QString WriteWav(const QString& path, std::span<const std::int16_t> samples);
