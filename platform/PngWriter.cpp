#include "PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void PutU32(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v >> 24));
    b.push_back(static_cast<unsigned char>(v >> 16));
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(QIODevice& out, const char (&type)[5], const unsigned char* data,
                std::size_t size) {
    std::vector<unsigned char> head;
    PutU32(head, static_cast<std::uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, head.data() + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    std::vector<unsigned char> tail;
    PutU32(tail, static_cast<std::uint32_t>(crc));
    const auto put = [&out](const unsigned char* p, std::size_t n) {
        return n == 0 ||
               out.write(reinterpret_cast<const char*>(p), static_cast<qint64>(n)) == qint64(n);
    };
    return put(head.data(), head.size()) && put(data, size) && put(tail.data(), tail.size());
}

// Filters a row by whichever of None, Sub and Up gives the smallest sum of differences (each
// byte taken as a signed one), as encoders commonly choose; the sums are taken over every
// fourth byte, which chooses as well on such pictures at a quarter of the cost. out gets the
// filter type byte and the filtered bytes.
void FilterRow(const unsigned char* row, const unsigned char* prev, int bytes, int bpp,
               unsigned char* out) {
    const auto size = [](int v) {
        return static_cast<unsigned>(std::abs(static_cast<signed char>(v)));
    };
    unsigned long sumNone = 0, sumSub = 0, sumUp = 0;
    for (int i = 0; i < bytes; i += 4) {
        sumNone += size(row[i]);
        sumSub += size(row[i] - (i >= bpp ? row[i - bpp] : 0));
        sumUp += size(row[i] - (prev ? prev[i] : 0));
    }
    const int head = std::min(bpp, bytes);
    if (sumNone <= sumSub && sumNone <= sumUp) {
        out[0] = 0;
        std::copy(row, row + bytes, out + 1);
    } else if (sumSub <= sumUp) {
        out[0] = 1;
        std::copy(row, row + head, out + 1);
        for (int i = head; i < bytes; ++i)
            out[i + 1] = static_cast<unsigned char>(row[i] - row[i - bpp]);
    } else {
        out[0] = 2;
        for (int i = 0; i < bytes; ++i) out[i + 1] = static_cast<unsigned char>(row[i] - prev[i]);
    }
}

} // namespace

bool WriteFastPng(const QImage& source, QIODevice& out, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (source.isNull()) return fail(QStringLiteral("the picture is empty"));
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull()) return fail(QStringLiteral("out of memory"));
    const int w = image.width(), h = image.height(), bpp = alpha ? 4 : 3;
    const int bytes = w * bpp;

    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (out.write(reinterpret_cast<const char*>(kSignature), 8) != 8)
        return fail(out.errorString());
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.push_back(8);             // bits per sample
    header.push_back(alpha ? 6 : 2); // RGBA or RGB
    header.push_back(0);             // deflate
    header.push_back(0);             // the five adaptive filters
    header.push_back(0);             // not interlaced
    if (!WriteChunk(out, "IHDR", header.data(), header.size())) return fail(out.errorString());

    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_SPEED) != Z_OK) return fail(QStringLiteral("cannot compress"));
    std::vector<unsigned char> packed(1 << 16);
    bool ok = true;
    // Compresses the given input (all of it), writing every full output buffer as a chunk.
    const auto pump = [&](const unsigned char* data, std::size_t size, int flush) {
        zs.next_in = const_cast<Bytef*>(data);
        zs.avail_in = static_cast<uInt>(size);
        do {
            zs.next_out = packed.data();
            zs.avail_out = static_cast<uInt>(packed.size());
            const int r = deflate(&zs, flush);
            if (r == Z_STREAM_ERROR) return false;
            const std::size_t made = packed.size() - zs.avail_out;
            if (made > 0 && !WriteChunk(out, "IDAT", packed.data(), made)) return false;
        } while (zs.avail_out == 0); // room left: all input taken (and with Z_FINISH, all out)
        return true;
    };
    std::vector<unsigned char> filtered(std::size_t(bytes) + 1);
    for (int y = 0; y < h && ok; ++y) {
        const unsigned char* row = image.constScanLine(y);
        FilterRow(row, y > 0 ? image.constScanLine(y - 1) : nullptr, bytes, bpp, filtered.data());
        ok = pump(filtered.data(), filtered.size(), Z_NO_FLUSH);
    }
    ok = ok && pump(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
    if (!ok)
        return fail(out.errorString().isEmpty() ? QStringLiteral("cannot compress")
                                                : out.errorString());
    if (!WriteChunk(out, "IEND", nullptr, 0)) return fail(out.errorString());
    return true;
}
