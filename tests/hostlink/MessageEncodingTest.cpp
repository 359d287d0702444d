// Message encoding of the host link as tables of bytes and values: strings, entity records,
// every message body, parameter lists, time stamps and data blocks, plus malformed input.

#include "hostlink/DidactoLink.h"
#include "hostlink/DidactoMessage.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The spaces in the test tables only group fields; they are removed before the conversion to
// bytes.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}
// Both sides are compared as spaced hex text, so a failure shows the differing byte plainly.
std::string ToHex(const QByteArray& b) {
    return b.toHex(' ').toStdString();
}

// Returns the message of the EDidacto thrown by f, or "(no error)" if f returns normally. Other
// exception types are not caught here.
template <typename F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const EDidacto& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}
} // namespace

// Each row encodes one body and compares its bytes. Integers take four bytes, low byte first: -2
// gives fe ff ff ff, and 4242 = 0x1092 gives 92 10 00 00. A string is an int32 byte count and then
// Windows-1252 bytes, so "a€é" has count 3, with € as 80 and é as e9.
TEST(MessageEncoding, BodiesOfEveryMessageNumber) {
    struct Row {
        const char* name;
        std::function<void(TMemoryStream&)> write;
        const char* hex;
    };
    const Row rows[] = {
        {"int32 little-endian", [](TMemoryStream& s) { s.WriteInt32(-2); }, "feffffff"},
        {"empty string is four zero bytes", [](TMemoryStream& s) { s.WriteString(""); },
         "00000000"},
        {"string in Windows-1252",
         [](TMemoryStream& s) { s.WriteString(QStringLiteral("a\u20AC\u00E9")); },
         "03000000 61 80 e9"},
        {"MSG_QUIT server down", [](TMemoryStream& s) { s.WriteByte(1); }, "01"},
        {"MSG_REGISTER entity record",
         [](TMemoryStream& s) {
             // An entity record is written in field order: two int32 values and then two strings.
             // 0x01020304 therefore appears as 04030201.
             TEntity{0x01020304, 5, "/a", "T"}.WriteTo(s);
         },
         "04030201 05000000 02000000 2f61 01000000 54"},
        {"MSG_FIND_ENTITY by handle",
         [](TMemoryStream& s) {
             // By handle the body is the selector byte and the int32 handle; by title it is the
             // selector byte and the title string. Only the field the selector needs is written.
             WriteFindEntityRequest(s, {FIND_BY_HANDLE, 0x12345678, {}});
         },
         "01 78563412"},
        {"MSG_FIND_ENTITY by title",
         [](TMemoryStream& s) {
             WriteFindEntityRequest(s, {FIND_BY_TITLE, 0, "Sin"});
         },
         "02 03000000 53696e"},
        {"MSG_PARAMS",
         [](TMemoryStream& s) {
             // Every parameter, even the last and even an empty one, ends with CR LF. There is no
             // count or length prefix.
             s.WriteBytes(EncodeParamList({"prog", "x y", ""}));
         },
         "70726f67 0d0a 782079 0d0a 0d0a"},
        {"MSG_EXECUTE",
         [](TMemoryStream& s) {
             // Two strings, a single byte 01 for true, then -1 as ffffffff.
             WriteExecuteRequest(s, {"f", "", true, -1});
         },
         "01000000 66 00000000 01 ffffffff"},
        {"MSG_EXECUTE reply", [](TMemoryStream& s) { s.WriteInt32(4242); }, "92100000"},
        {"MSG_GET_FILE reply found",
         [](TMemoryStream& s) { WriteGetFileReply(s, QByteArray("\x00\x01", 2)); }, "01 0001"},
        {"MSG_GET_FILE reply not found",
         [](TMemoryStream& s) { WriteGetFileReply(s, std::nullopt); }, "00"},
    };
    // Each row starts from an empty stream.
    for (const Row& row : rows) {
        TMemoryStream s;
        row.write(s);
        EXPECT_EQ(ToHex(s.Bytes()), ToHex(Hex(row.hex))) << row.name;
    }
}

TEST(MessageEncoding, ReadingBodies) {
    {
        // The bytes of the encoding row read back to the same entity.
        TMemoryStream s(Hex("04030201 05000000 02000000 2f61 01000000 54"));
        std::unique_ptr<TEntity> e = ReadFindEntityReply(s);
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, (TEntity{0x01020304, 5, "/a", "T"}));
    }
    {
        // An empty reply is "no entity", not an empty one.
        TMemoryStream s;
        EXPECT_EQ(ReadFindEntityReply(s), nullptr);
    }
    {
        TMemoryStream s(Hex("02 03000000 53696e"));
        EXPECT_EQ(ReadFindEntityRequest(s), (TFindEntityRequest{FIND_BY_TITLE, 0, "Sin"}));
    }
    {
        // The wait byte 07 still decodes as true.
        TMemoryStream s(Hex("01000000 66 00000000 07 ffffffff"));
        // Any non-zero wait byte means "wait".
        EXPECT_EQ(ReadExecuteRequest(s), (TExecuteRequest{"f", "", true, -1}));
    }
    {
        // A found reply is the flag byte followed by the rest of the body as raw contents, with no
        // length field.
        TMemoryStream s(Hex("01 0001"));
        EXPECT_EQ(ReadGetFileReply(s), QByteArray("\x00\x01", 2));
        // After a zero flag the remaining bytes are ignored.
        TMemoryStream none(Hex("00 ffff"));
        EXPECT_EQ(ReadGetFileReply(none), std::nullopt);
    }
    {
        // A negative length reads as the empty string and consumes only the length.
        TMemoryStream s(Hex("feffffff 02000000 6869"));
        EXPECT_EQ(s.ReadString(), "");
        EXPECT_EQ(s.Position(), 4);
        EXPECT_EQ(s.ReadString(), "hi");
    }
}

// ffffff7f is the largest positive int32 length; with one byte behind it, the read must fail
// rather than try to allocate. Only the unknown selector has a message of its own.
TEST(MessageEncoding, TruncatedOrGarbageBodiesGiveAReadError) {
    struct Row {
        const char* name;
        const char* hex;
        std::function<void(TMemoryStream&)> read;
        const char* error;
    };
    const Row rows[] = {
        {"empty quit body", "", [](TMemoryStream& s) { s.ReadByte(); }, "Stream read error"},
        {"short int32", "010203", [](TMemoryStream& s) { s.ReadInt32(); }, "Stream read error"},
        {"string longer than the body", "05000000 6869", [](TMemoryStream& s) { s.ReadString(); },
         "Stream read error"},
        {"huge string length", "ffffff7f 00", [](TMemoryStream& s) { s.ReadString(); },
         "Stream read error"},
        {"entity cut in the title", "04030201 05000000 00000000 03000000 54",
         [](TMemoryStream& s) { ReadFindEntityReply(s); }, "Stream read error"},
        {"find request without handle", "01 7856",
         [](TMemoryStream& s) { ReadFindEntityRequest(s); }, "Stream read error"},
        {"find request with unknown selector", "03 00000000",
         [](TMemoryStream& s) { ReadFindEntityRequest(s); }, "Unknown entity selector 3"},
        {"execute without option", "00000000 00000000 01",
         [](TMemoryStream& s) { ReadExecuteRequest(s); }, "Stream read error"},
        {"get-file reply without flag", "", [](TMemoryStream& s) { ReadGetFileReply(s); },
         "Stream read error"},
    };
    // A fresh stream for each row, so no row is affected by another's position.
    for (const Row& row : rows) {
        TMemoryStream s(Hex(row.hex));
        EXPECT_EQ(ErrorOf([&] { row.read(s); }), row.error) << row.name;
    }
    // A failed string read leaves the position where it was.
    TMemoryStream s(Hex("05000000 6869"));
    // The length 5 has only two bytes behind it. The throw must leave the position at 0, not after
    // the length.
    EXPECT_THROW(s.ReadString(), EDidacto);
    EXPECT_EQ(s.Position(), 0);
    // A truncated entity record leaves the entity unchanged.
    TEntity e{9, 0, "", "kept"};
    TMemoryStream cut(Hex("04030201 05000000 00000000 03000000 54"));
    EXPECT_THROW(e.ReadFrom(cut), EDidacto);
    EXPECT_EQ(e, (TEntity{9, 0, "", "kept"}));
}

// CR LF, a lone CR and a lone LF each end a line. A last line without an end still counts, while
// empty input gives no lines. LF followed by CR is two ends and yields an empty line. Byte 80
// decodes as €, the reverse of the encoder.
TEST(MessageEncoding, ParameterListLineEnds) {
    struct Row {
        const char* bytes;
        QStringList lines;
    } rows[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r", {"a"}},
        {"a\n\r", {"a", ""}}, // LF CR is two line ends
        {"\x80x\r\n", {QStringLiteral("\u20ACx")}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecodeParamList(QByteArray(row.bytes)), row.lines) << ToHex(row.bytes);
    const QStringList params = {"/usr/bin/prog", "-x", "\u00E9t\u00E9"};
    // Encoding and then decoding gives back the list, including non-ASCII text.
    EXPECT_EQ(DecodeParamList(EncodeParamList(params)), params);
}

// A stamp holds milliseconds since midnight and a day number counting 0001-01-01 as day 1. For
// example, 12:00:00.500 gives 12 × 3,600,000 + 500 = 43,200,500. 23:59:59.999 gives the largest
// time, 86,399,999.
TEST(MessageEncoding, TimeStamps) {
    const QTime midnight(0, 0);
    EXPECT_EQ(TimeStampOf(QDateTime(QDate(1, 1, 1), midnight)), (TDidactoTimeStamp{0, 1}));
    EXPECT_EQ(TimeStampOf(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1))),
              (TDidactoTimeStamp{1000, 693594}));
    EXPECT_EQ(TimeStampOf(QDateTime(QDate(2000, 1, 1), QTime(12, 0, 0, 500))),
              (TDidactoTimeStamp{43200500, 730120}));
    EXPECT_EQ(TimeStampOf(QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59, 999))).Time, 86399999);
}

TEST(MessageEncoding, DataBlockOnTheWire) {
    TDidactoMessageStream msg;
    msg.MsgID = MSG_GET_FILE;
    msg.TimeStamp = {0x01020304, 730120};
    msg.WriteString("ab");
    // The position does not affect what is sent: the whole body goes out and the read side starts
    // at 0.
    msg.SetPosition(3); // the whole body goes out regardless of the position
    const QByteArray wire = EncodeWireBlock(BuildDataBlock(msg, 0xA0B0C0D0));
    EXPECT_EQ(ToHex(wire),
              ToHex(Hex("07100000 0e000000 d0c0b0a0 04030201 08240b00 02000000 6162")));

    // Every prefix is "need more"; the whole is one block, and the rest stays in the buffer.
    for (qsizetype n = 0; n < wire.size(); ++n) {
        // A prefix that is not a whole block must not be consumed.
        QByteArray part = wire.left(n);
        EXPECT_EQ(TakeWireBlock(part), std::nullopt) << n;
        EXPECT_EQ(part.size(), n);
    }
    // A whole block plus five bytes of the next. Only the first block is taken, and the five bytes
    // stay buffered for later reads.
    QByteArray two = wire + wire.left(5);
    std::optional<TCopyDataBlock> block = TakeWireBlock(two);
    ASSERT_TRUE(block);
    EXPECT_EQ(two, wire.left(5));
    EXPECT_EQ(block->Identifier, uint32_t(MSG_GET_FILE));
    EXPECT_EQ(block->WParam, 0xA0B0C0D0u);

    // The wParam comes back as the sender's handle, and the stream is positioned at the start of
    // the body.
    std::unique_ptr<TDidactoMessageStream> got = MessageFromBlock(*block);
    EXPECT_EQ(got->MsgID, MSG_GET_FILE);
    EXPECT_EQ(got->TimeStamp, msg.TimeStamp);
    EXPECT_EQ(got->Sender.Handle, 0xA0B0C0D0u);
    EXPECT_EQ(got->Position(), 0);
    EXPECT_EQ(got->ReadString(), "ab");
}

// The errors come from the length field alone; each buffer holds no data after its header. Lengths
// below 8 cannot hold the time stamp, and lengths above 67,108,864 are refused outright.
TEST(MessageEncoding, BadBlocksAreRefusedBeforeAnythingIsRead) {
    struct Row {
        const char* hex;
        const char* error;
    } rows[] = {
        {"00100000 07000000 00000000", "Message block of 7 bytes is shorter than its 8-byte "
                                       "time stamp"},
        {"00100000 00000000", "Message block of 0 bytes is shorter than its 8-byte time stamp"},
        {"00100000 ffffffff", "Message block of 4294967295 bytes exceeds the limit of 67108864 "
                              "bytes"},
    };
    for (const Row& row : rows) {
        QByteArray buffer = Hex(row.hex);
        EXPECT_EQ(ErrorOf([&] { TakeWireBlock(buffer); }), row.error) << row.hex;
    }
    // A block built in memory gets the same minimum-length check.
    EXPECT_EQ(ErrorOf([] {
                  MessageFromBlock({MSG_QUIT, 1, QByteArray(7, 0)});
              }),
              "Message block of 7 bytes is shorter than its 8-byte time stamp");

    // Bodies of 2^31 - 8 bytes or more cannot be sent.
    EXPECT_NO_THROW(CheckBodySize((qint64(1) << 31) - 9));
    EXPECT_EQ(ErrorOf([] { CheckBodySize((qint64(1) << 31) - 8); }), "Integer overflow");
}

TEST(MessageEncoding, RandomBytesNeverCrashOrOverRead) {
    // Whatever arrives is either parsed or refused with EDidacto; the sanitizers watch reads.
    QRandomGenerator rng(20261212);
    // The fixed seed makes every run see the same inputs.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(rng.bounded(40), Qt::Uninitialized);
        for (char& c : bytes) c = char(rng.bounded(256));
        // In every third round with at least eight bytes, bytes 4 to 7 are set to a small length,
        // so parsing gets past the length check more often.
        if (round % 3 == 0 && bytes.size() >= 8)
            bytes[4] = char(rng.bounded(40)), bytes[5] = 0, bytes[6] = 0, bytes[7] = 0;
        try {
            QByteArray buffer = bytes;
            while (std::optional<TCopyDataBlock> block = TakeWireBlock(buffer)) {
                std::unique_ptr<TDidactoMessageStream> msg = MessageFromBlock(*block);
                ReadFindEntityReply(*msg);
            }
        } catch (const EDidacto&) {
        }
        // Each reader gets its own stream over the same bytes. A refusal must carry a message, and
        // the position may never pass the size.
        for (const auto& read : std::initializer_list<std::function<void(TMemoryStream&)>>{
                 [](TMemoryStream& s) { ReadFindEntityRequest(s); },
                 [](TMemoryStream& s) { ReadExecuteRequest(s); },
                 [](TMemoryStream& s) { ReadGetFileReply(s); },
                 [](TMemoryStream& s) { s.ReadString(), s.ReadString(); },
                 [](TMemoryStream& s) { DecodeParamList(s.Bytes()); }}) {
            TMemoryStream s(bytes);
            try {
                read(s);
            } catch (const EDidacto& e) {
                EXPECT_FALSE(e.Message().isEmpty());
            }
            EXPECT_LE(s.Position(), s.Size());
        }
    }
}

// After WriteString, a's position is at the end of its body. AssignMessage copies id, stamp,
// sender and body, but b reads from position 0.
TEST(MessageEncoding, AssignMessageCopiesEverythingButThePosition) {
    TDidactoMessageStream a;
    a.MsgID = MSG_REPLY;
    a.TimeStamp = {5, 6};
    a.Sender = {7, 8, "x", "y"};
    a.WriteString("body");
    TDidactoMessageStream b;
    b.AssignMessage(a);
    EXPECT_EQ(b.MsgID, MSG_REPLY);
    EXPECT_EQ(b.TimeStamp, a.TimeStamp);
    EXPECT_EQ(b.Sender, (TEntity{7, 8, "x", "y"}));
    EXPECT_EQ(b.Position(), 0);
    EXPECT_EQ(b.ReadString(), "body");
}

// The rows show when the registry value is kept and when a switch replaces it. The switch name
// matches in any case, the last one counts and its value is lower-cased. A bare switch, an empty
// value or a '-' prefix gives nothing.
TEST(ServerWindowSuffix, RegistryValueAndSwitch) {
    struct Row {
        const char* registry;
        QStringList args;
        const char* suffix;
    } rows[] = {
        {"", {}, ""},
        {"00000000", {}, "00000000"},
        {"", {"/SERVERHANDLE=ABC"}, "abc"},
        {"00000000", {"x", "/serverhandle=1f", "/ServerHandle=2E"}, "2e"}, // the last one wins
        {"Hwnd1", {"/serverhandle=abc"}, "Hwnd1"},                         // registry wins
        {"", {"/serverhandle"}, ""},
        {"", {"/serverhandle="}, ""},
        {"", {"-serverhandle=abc"}, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ServerWindowSuffix(row.registry, row.args), row.suffix)
            << row.registry << " " << row.args.join(' ').toStdString();
}
