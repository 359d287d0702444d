/*
 * Defines the byte format both parties share: 32-bit integers are little-endian, strings are a
 * 32-bit length followed by Windows-1252 bytes, and a block's data starts with the time stamp
 * (time, then date) followed by the body. TMemoryStream is the growable buffer with one read/write
 * position on which the entity, request and reply encoders work; BuildDataBlock and
 * MessageFromBlock convert between message streams and blocks, and EncodeWireBlock and
 * TakeWireBlock frame blocks in a byte buffer. Read failures throw EDidacto with kStreamReadError.
 */
#include "DidactoMessage.h"

#include "platform/Win1252.h"

const char* const kStreamReadError = "Stream read error";
const char* const kIntegerOverflow = "Integer overflow";

namespace {
// Julian day of 1 January of year 1 (proleptic Gregorian), minus one: the day number of a date
// is its Julian day minus this.
constexpr qint64 kDayNumberOffset = 1721425;

[[noreturn]] void ReadError() {
    throw EDidacto(QString::fromLatin1(kStreamReadError));
}

void PutUInt32(QByteArray& out, uint32_t v) {
    // Little-endian: 0x01020304 is appended as the bytes 04 03 02 01, and GetUInt32 reassembles
    // them in the same order.
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char(v >> 24)};
    out.append(b, 4);
}

uint32_t GetUInt32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
} // namespace

TDidactoTimeStamp TimeStampOf(const QDateTime& localTime) {
    // Time is milliseconds since local midnight; Date makes 1 January of year 1 day 1, since its
    // Julian day 1721426 minus the offset is 1.
    return {static_cast<int32_t>(localTime.time().msecsSinceStartOfDay()),
            static_cast<int32_t>(localTime.date().toJulianDay() - kDayNumberOffset)};
}

TDidactoTimeStamp CurrentTimeStamp() {
    return TimeStampOf(QDateTime::currentDateTime());
}

// ---- TMemoryStream ----------------------------------------------------------------------------

void TMemoryStream::SetPosition(qint64 position) {
    // Positions past the end are pulled back to it and negative ones to 0, so a later write never
    // leaves a gap.
    fPosition = std::clamp<qint64>(position, 0, fData.size());
}

void TMemoryStream::Clear() {
    fData.clear();
    fPosition = 0;
}

void TMemoryStream::WriteBytes(const QByteArray& bytes) {
    // Bytes at the position are overwritten and the buffer grows only past its end: 3 bytes
    // written at position 2 of a 4-byte buffer leave 5 bytes.
    const qint64 end = fPosition + bytes.size();
    if (end > fData.size()) fData.resize(end);
    std::copy(bytes.begin(), bytes.end(), fData.begin() + fPosition);
    fPosition = end;
}

QByteArray TMemoryStream::ReadBytes(qint64 count) {
    // On failure nothing is consumed.
    if (count < 0 || count > Remaining()) ReadError();
    QByteArray out = fData.mid(fPosition, count);
    fPosition += count;
    return out;
}

QByteArray TMemoryStream::ReadRest() {
    return ReadBytes(Remaining());
}

void TMemoryStream::WriteByte(uint8_t value) {
    WriteBytes(QByteArray(1, char(value)));
}

uint8_t TMemoryStream::ReadByte() {
    if (Remaining() < 1) ReadError();
    return static_cast<uint8_t>(fData[fPosition++]);
}

void TMemoryStream::WriteInt32(int32_t value) {
    QByteArray b;
    PutUInt32(b, static_cast<uint32_t>(value));
    WriteBytes(b);
}

int32_t TMemoryStream::ReadInt32() {
    if (Remaining() < 4) ReadError();
    const uint32_t v = GetUInt32(fData.constData() + fPosition);
    fPosition += 4;
    return static_cast<int32_t>(v);
}

void TMemoryStream::WriteString(const QString& s) {
    const QByteArray bytes = EncodeWin1252(s);
    // The size is checked before anything is written, so an overlong string leaves the stream
    // untouched.
    CheckBodySize(bytes.size());
    WriteInt32(static_cast<int32_t>(bytes.size()));
    WriteBytes(bytes);
}

QString TMemoryStream::ReadString() {
    const qint64 start = fPosition;
    const int32_t n = ReadInt32();
    // A zero or negative length yields the empty string after consuming only the 4 length bytes.
    if (n <= 0) return {};
    if (n > Remaining()) {
        fPosition = start; // a failed read consumes nothing
        ReadError();
    }
    return DecodeWin1252(ReadBytes(n));
}

// ---- TEntity ----------------------------------------------------------------------------------

void TEntity::WriteTo(TMemoryStream& stream) const {
    stream.WriteUInt32(Handle);
    stream.WriteUInt32(MutexHandle);
    stream.WriteString(ExeName);
    stream.WriteString(Title);
}

void TEntity::ReadFrom(TMemoryStream& stream) {
    // Read into temporaries so that a truncated record leaves the entity as it was.
    const uint32_t handle = stream.ReadUInt32();
    const uint32_t mutex = stream.ReadUInt32();
    QString exe = stream.ReadString();
    QString title = stream.ReadString();
    Handle = handle;
    MutexHandle = mutex;
    ExeName = std::move(exe);
    Title = std::move(title);
}

// ---- TDidactoMessageStream --------------------------------------------------------------------

void TDidactoMessageStream::AssignMessage(const TDidactoMessageStream& other) {
    if (&other == this) return;
    TimeStamp = other.TimeStamp;
    Sender = other.Sender;
    MsgID = other.MsgID;
    // The reader's position survives the copy, clamped by SetPosition when the new body is
    // shorter.
    const qint64 position = Position();
    Clear();
    WriteBytes(other.Bytes());
    SetPosition(position);
}

// ---- Data block -------------------------------------------------------------------------------

void CheckBodySize(qint64 bodySize) {
    if (bodySize > kMaxBodySize) throw EDidacto(QString::fromLatin1(kIntegerOverflow));
}

TCopyDataBlock BuildDataBlock(const TDidactoMessageStream& msg, uint32_t ownHandle) {
    CheckBodySize(msg.Size());
    TCopyDataBlock block;
    block.Identifier = static_cast<uint32_t>(msg.MsgID);
    // WParam carries the sender's window handle; MessageFromBlock turns it into Sender.Handle,
    // which SendReply answers.
    block.WParam = ownHandle;
    block.Data.reserve(kStampSize + msg.Size());
    PutUInt32(block.Data, static_cast<uint32_t>(msg.TimeStamp.Time));
    PutUInt32(block.Data, static_cast<uint32_t>(msg.TimeStamp.Date));
    block.Data.append(msg.Bytes());
    return block;
}

QByteArray EncodeWireBlock(const TCopyDataBlock& block) {
    QByteArray out;
    out.reserve(kWireHeaderSize + block.Data.size());
    // The header is three 32-bit fields: identifier, data size, then WParam; TakeWireBlock reads
    // the size at offset 4.
    PutUInt32(out, block.Identifier);
    PutUInt32(out, static_cast<uint32_t>(block.Data.size()));
    PutUInt32(out, block.WParam);
    out.append(block.Data);
    return out;
}

std::optional<TCopyDataBlock> TakeWireBlock(QByteArray& buffer) {
    // Eight bytes suffice to read the size, so a bad size is refused before the whole block has
    // arrived; otherwise the buffer stays as it is until more bytes come.
    if (buffer.size() < 8) return std::nullopt;
    const uint32_t size = GetUInt32(buffer.constData() + 4);
    if (size < kStampSize)
        throw EDidacto(QStringLiteral("Message block of %1 bytes is shorter than its %2-byte "
                                      "time stamp")
                           .arg(size)
                           .arg(kStampSize));
    if (size > kMaxReceivedBlock)
        throw EDidacto(QStringLiteral("Message block of %1 bytes exceeds the limit of %2 bytes")
                           .arg(size)
                           .arg(kMaxReceivedBlock));
    if (buffer.size() < kWireHeaderSize + qint64(size)) return std::nullopt;
    TCopyDataBlock block;
    block.Identifier = GetUInt32(buffer.constData());
    block.WParam = GetUInt32(buffer.constData() + 8);
    if (buffer.size() == kWireHeaderSize + qint64(size)) {
        // The usual case, one block per buffer: hand the bytes over instead of copying them.
        buffer.remove(0, kWireHeaderSize);
        block.Data = std::move(buffer);
        buffer = QByteArray();
    } else {
        // When more bytes follow, only this block is cut out and the rest stays at the front of
        // the buffer for the next call.
        block.Data = buffer.mid(kWireHeaderSize, size);
        buffer.remove(0, kWireHeaderSize + size);
    }
    return block;
}

std::unique_ptr<TDidactoMessageStream> MessageFromBlock(const TCopyDataBlock& block) {
    if (block.Data.size() < kStampSize)
        throw EDidacto(QStringLiteral("Message block of %1 bytes is shorter than its %2-byte "
                                      "time stamp")
                           .arg(block.Data.size())
                           .arg(kStampSize));
    auto msg = std::make_unique<TDidactoMessageStream>();
    msg->MsgID = static_cast<int32_t>(block.Identifier);
    msg->TimeStamp.Time = static_cast<int32_t>(GetUInt32(block.Data.constData()));
    msg->TimeStamp.Date = static_cast<int32_t>(GetUInt32(block.Data.constData() + 4));
    msg->WriteBytes(block.Data.mid(kStampSize));
    // Writing the body left the position at its end; resetting it makes the first read start at
    // the body.
    msg->SetPosition(0);
    msg->Sender.Handle = block.WParam;
    return msg;
}

// ---- Bodies -----------------------------------------------------------------------------------

QByteArray EncodeParamList(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out.append(EncodeWin1252(line));
        out.append("\r\n");
    }
    return out;
}

QStringList DecodeParamList(const QByteArray& bytes) {
    // Count the lines first: a refused list must not cost its memory on the way.
    qsizetype count = 0;
    // A line ends at LF, at CRLF (counted once, at its LF) or at a lone CR; "a\r\nb\rc" counts the
    // LF, the lone CR and the unterminated "c", giving 3.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++count;
    }
    if (!bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r') ++count;
    if (count > kMaxParamLines)
        throw EDidacto(QStringLiteral("A parameter list of %1 lines was refused; at most %2 are "
                                      "accepted")
                           .arg(count)
                           .arg(kMaxParamLines));
    QStringList lines;
    lines.reserve(count);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(DecodeWin1252(bytes.mid(start, i - start)));
            // A CRLF pair is skipped as one terminator so it yields no empty line, while "a\n\n"
            // still gives "a" and "".
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Trailing text without a terminator becomes the last line; empty input gives an empty list.
    if (start < bytes.size()) lines.append(DecodeWin1252(bytes.mid(start)));
    return lines;
}

void WriteFindEntityRequest(TMemoryStream& s, const TFindEntityRequest& r) {
    s.WriteByte(r.Selector);
    // Any selector other than FIND_BY_HANDLE is written with a title, while ReadFindEntityRequest
    // throws for selectors other than the two known ones.
    if (r.Selector == FIND_BY_HANDLE)
        s.WriteUInt32(r.Handle);
    else
        s.WriteString(r.Title);
}

TFindEntityRequest ReadFindEntityRequest(TMemoryStream& s) {
    TFindEntityRequest r;
    r.Selector = s.ReadByte();
    if (r.Selector == FIND_BY_HANDLE)
        r.Handle = s.ReadUInt32();
    else if (r.Selector == FIND_BY_TITLE)
        r.Title = s.ReadString();
    else
        throw EDidacto(QStringLiteral("Unknown entity selector %1").arg(r.Selector));
    return r;
}

void WriteExecuteRequest(TMemoryStream& s, const TExecuteRequest& r) {
    s.WriteString(r.FileName);
    s.WriteString(r.Parameters);
    s.WriteByte(r.Wait ? 1 : 0);
    s.WriteInt32(r.Option);
}

TExecuteRequest ReadExecuteRequest(TMemoryStream& s) {
    TExecuteRequest r;
    r.FileName = s.ReadString();
    r.Parameters = s.ReadString();
    r.Wait = s.ReadByte() != 0;
    r.Option = s.ReadInt32();
    return r;
}

void WriteGetFileReply(TMemoryStream& s, const std::optional<QByteArray>& contents) {
    // The raw file bytes follow the flag with no length and run to the end of the body, which is
    // why ReadGetFileReply takes the rest.
    s.WriteByte(contents ? 1 : 0);
    if (contents) s.WriteBytes(*contents);
}

std::optional<QByteArray> ReadGetFileReply(TMemoryStream& s) {
    if (s.ReadByte() == 0) return std::nullopt;
    return s.ReadRest();
}

std::unique_ptr<TEntity> ReadFindEntityReply(TMemoryStream& s) {
    // An empty body means no entity, matching the host's reply when no client matched.
    if (s.Remaining() == 0) return nullptr;
    auto e = std::make_unique<TEntity>();
    e->ReadFrom(s);
    return e;
}
