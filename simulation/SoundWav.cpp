/*
 * Builds a mono 16-bit PCM WAV image in memory and writes it to disk in one step. WavBytes lays
 * out the RIFF header, the format chunk and the data chunk, and the Put helpers emit each integer
 * byte by byte, low byte first. WriteWav returns an empty string on success, or the message for an
 * empty path or for a failed open, write or commit.
 */
#include "simulation/SoundWav.h"

#include "simulation/Sound.h"

#include <QSaveFile>

namespace {

// Emits the least significant byte first, so 0x11223344 is written as 44 33 22 11.
void Put32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}
void Put16(QByteArray& b, std::uint16_t v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

} // namespace

QByteArray WavBytes(std::span<const std::int16_t> samples) {
    // Two bytes per sample: 48000 samples give 96000 data bytes.
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    QByteArray b;
    b.reserve(qsizetype(44) + qsizetype(data));
    b.append("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", the 24-byte format
    // chunk and the 8-byte data header make 36, plus the data.
    Put32(b, 36 + data);
    b.append("WAVEfmt ", 8);
    Put32(b, 16);             // size of the format chunk
    Put16(b, 1);              // PCM
    Put16(b, 1);              // mono
    Put32(b, kSoundRate);     // samples per second
    Put32(b, kSoundRate * 2); // bytes per second
    Put16(b, 2);              // bytes per sample frame
    Put16(b, 16);             // bits per sample
    b.append("data", 4);
    Put32(b, data);
    // The unsigned cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (std::int16_t s : samples) Put16(b, std::uint16_t(s));
    return b;
}

QString WriteWav(const QString& path, std::span<const std::int16_t> samples) {
    if (path.isEmpty()) return QStringLiteral("no file name given");
    const QByteArray bytes = WavBytes(samples);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // The message is taken before cancelling, and the cancelled save leaves the target file as
        // it was.
        QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}
