#pragma once
// The host link's messages: the data block carried by one copy-data message, the time stamp that
// pairs a request with its reply, the body stream with its string encoding, the entity record
// of a party of the link, and the body layouts of every message number.
//
// Everything here is plain code over bytes: no sockets, no windows. Reading never goes past the
// end of a body; a short or malformed body raises EDidacto with a readable text.

#include "zolbase/ZolError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QObject;

// The exception of the host link: a message text and nothing more.
class EDidacto : public EZOLError {
public:
    explicit EDidacto(const QString& message) : EZOLError(message) {}
};

// Message numbers.
enum : int32_t {
    MSG_QUIT = 4096,
    MSG_REPLY = 4097,
    MSG_REGISTER = 4098,
    MSG_UNREGISTER = 4099,
    MSG_FIND_ENTITY = 4100,
    MSG_PARAMS = 4101,
    MSG_EXECUTE = 4102,
    MSG_GET_FILE = 4103,
    MSG_MAP_FILE_NAME = 4104,
    MSG_QUERY_STRING = 4105,
    MSG_GET_ENV_VALUE = 4106,
};

// The window message that carries a data block.
constexpr uint32_t WM_COPYDATA = 74;

// Selectors of a MSG_FIND_ENTITY request.
enum : uint8_t { FIND_BY_HANDLE = 1, FIND_BY_TITLE = 2 };

// The texts of the stream errors.
extern const char* const kStreamReadError; // "Stream read error"
extern const char* const kIntegerOverflow; // "Integer overflow"

// Milliseconds since midnight and day number (one plus the days since 1 January of year 1).
// A request and its reply carry the same stamp; both halves must match.
struct TDidactoTimeStamp {
    int32_t Time = 0;
    int32_t Date = 0;
    friend bool operator==(const TDidactoTimeStamp&, const TDidactoTimeStamp&) = default;
};

// The stamp of a local date and time, and of the current one.
TDidactoTimeStamp TimeStampOf(const QDateTime& localTime);
TDidactoTimeStamp CurrentTimeStamp();

// A growable in-memory byte stream with a position: the body of a message. Reads past the end
// raise EDidacto(kStreamReadError) without consuming anything.
class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes) : fData(std::move(bytes)) {}
    virtual ~TMemoryStream() = default;

    const QByteArray& Bytes() const { return fData; }
    qint64 Size() const { return fData.size(); }
    qint64 Position() const { return fPosition; }
    void SetPosition(qint64 position); // clamped to 0..Size
    qint64 Remaining() const { return fData.size() - fPosition; }
    void Clear();

    // Raw bytes at the position; writing past the end grows the stream.
    void WriteBytes(const QByteArray& bytes);
    QByteArray ReadBytes(qint64 count); // exactly count bytes or EDidacto
    QByteArray ReadRest();

    void WriteByte(uint8_t value);
    uint8_t ReadByte();
    void WriteInt32(int32_t value); // little-endian
    int32_t ReadInt32();
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadInt32()); }
    void WriteUInt32(uint32_t value) { WriteInt32(static_cast<int32_t>(value)); }

    // String: 32-bit signed length n, then n bytes of Windows-1252 text. A length of 0 or less
    // reads as the empty string and consumes only the length; a length beyond the end of the
    // stream is a read error.
    void WriteString(const QString& s);
    QString ReadString();

private:
    QByteArray fData;
    qint64 fPosition = 0;
};

// A party of the link: its message-window handle, its single-instance lock handle, its
// executable path and its application title. A plain record: reading a field never asks anyone.
// Whether Handle names a live window is the message windows' business (TMessageWindow::Exists).
struct TEntity {
    uint32_t Handle = 0;
    uint32_t MutexHandle = 0;
    QString ExeName;
    QString Title;

    // The entity record: Handle, MutexHandle, ExeName, Title.
    void WriteTo(TMemoryStream& stream) const;
    // A truncated record raises EDidacto and leaves the entity as it was.
    void ReadFrom(TMemoryStream& stream);

    friend bool operator==(const TEntity&, const TEntity&) = default;
};

// A message: the body stream plus the header fields.
class TDidactoMessageStream : public TMemoryStream {
public:
    TDidactoTimeStamp TimeStamp;
    TEntity Sender;
    // The link party that created, sent or received the message.
    QObject* Demon = nullptr;
    int32_t MsgID = 0;

    // Copies TimeStamp, the four fields of Sender, MsgID and the whole body; keeps the position.
    void AssignMessage(const TDidactoMessageStream& other);
};

// ---- Data block -------------------------------------------------------------------------------

// The copy-data message as it travels: identifier, sender's window handle (wParam), and the data
// bytes (time stamp + body).
struct TCopyDataBlock {
    uint32_t Identifier = 0;
    uint32_t WParam = 0;
    QByteArray Data;
};

// The bytes of a block on the wire: identifier (u32 LE), size (u32 LE), wParam (u32 LE), then
// the size bytes.
constexpr int kWireHeaderSize = 12;
// The time stamp in front of every body.
constexpr int kStampSize = 8;
// Largest body a message may carry (the size field is a signed 32-bit quantity on the sender).
constexpr qint64 kMaxBodySize = (qint64(1) << 31) - 8 - 1;
// Largest block this program accepts from a peer: a guard against a garbage size field making it
// buffer gigabytes.
constexpr qint64 kMaxReceivedBlock = 64 * 1024 * 1024;

// The data block of a message: the header from msg.TimeStamp, then the whole body from its first
// byte. A body of kMaxBodySize + 1 bytes or more raises EDidacto(kIntegerOverflow).
TCopyDataBlock BuildDataBlock(const TDidactoMessageStream& msg, uint32_t ownHandle);
void CheckBodySize(qint64 bodySize);
QByteArray EncodeWireBlock(const TCopyDataBlock& block);

// Incremental parse of the wire bytes of one block. Returns the block once all of it is in
// `buffer` and removes it from there; std::nullopt while more bytes are needed. A size field
// below 8 or above kMaxReceivedBlock raises EDidacto before any data is taken.
std::optional<TCopyDataBlock> TakeWireBlock(QByteArray& buffer);

// A received block turned into a message: MsgID, TimeStamp, body at position 0, Sender.Handle =
// wParam. A block shorter than the stamp raises EDidacto.
std::unique_ptr<TDidactoMessageStream> MessageFromBlock(const TCopyDataBlock& block);

// ---- Bodies -----------------------------------------------------------------------------------

// Most lines a received parameter list may hold. Every line costs a string object, so a body of
// nothing but line ends would otherwise need some 24 bytes of memory per byte received.
constexpr qsizetype kMaxParamLines = 65536;

// Parameter list: each line followed by CR LF. On reading, CR LF, a lone CR or a lone LF ends a
// line; a last line without an end is kept. A list of more than kMaxParamLines lines raises
// EDidacto before any line is decoded.
QByteArray EncodeParamList(const QStringList& lines);
QStringList DecodeParamList(const QByteArray& bytes);

// MSG_FIND_ENTITY request.
struct TFindEntityRequest {
    uint8_t Selector = FIND_BY_HANDLE;
    uint32_t Handle = 0; // selector 1
    QString Title;       // selector 2
    friend bool operator==(const TFindEntityRequest&, const TFindEntityRequest&) = default;
};
void WriteFindEntityRequest(TMemoryStream& s, const TFindEntityRequest& r);
// An unknown selector raises EDidacto.
TFindEntityRequest ReadFindEntityRequest(TMemoryStream& s);

// MSG_EXECUTE request.
struct TExecuteRequest {
    QString FileName;
    QString Parameters;
    bool Wait = false;
    int32_t Option = 0;
    friend bool operator==(const TExecuteRequest&, const TExecuteRequest&) = default;
};
void WriteExecuteRequest(TMemoryStream& s, const TExecuteRequest& r);
TExecuteRequest ReadExecuteRequest(TMemoryStream& s);

// MSG_GET_FILE reply: a found flag, then the file's bytes up to the end of the body.
void WriteGetFileReply(TMemoryStream& s, const std::optional<QByteArray>& contents);
std::optional<QByteArray> ReadGetFileReply(TMemoryStream& s);

// MSG_FIND_ENTITY reply: the record of the party found, or an empty body when none.
std::unique_ptr<TEntity> ReadFindEntityReply(TMemoryStream& s);
