// The host link's readers of peer bytes: the wire block reader fed a byte stream in pieces, and
// every message body decoder. Properties: no crash or hang, a decoded body written again reads
// back to the same values, and no reader allocates more than 40 times what it was given.
#include "fuzz/FuzzSupport.h"
#include "hostlink/DidactoMessage.h"
#include "translation/AllocationMeter.h"

#include <optional>

namespace {

// The bound of every reader: 40 bytes of memory per byte of input, plus 64 KiB for fixed costs.
bool WithinBound(const AllocationMeter& meter, std::size_t input) {
    return !AllocationMeter::Available() || meter.Peak() <= 40 * qint64(input) + 65536;
}

QString PeakText(const AllocationMeter& meter, std::size_t input) {
    return QStringLiteral("%1 bytes read, %2 bytes allocated").arg(input).arg(meter.Peak());
}

// Runs one body decoder on body; checks its round trip and its memory. Returns nothing: a
// malformed body ends in EDidacto, which is the documented outcome.
void DecodeBody(int decoder, const QByteArray& body) {
    AllocationMeter meter;
    try {
        TMemoryStream in(body);
        switch (decoder) {
        case 0: {
            const QString s = in.ReadString();
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            TMemoryStream out;
            out.WriteString(s);
            out.SetPosition(0);
            FUZZ_CHECK(out.ReadString() == s, QStringLiteral("string round trip"));
            break;
        }
        case 1: {
            const QStringList lines = DecodeParamList(body);
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            FUZZ_CHECK(DecodeParamList(EncodeParamList(lines)) == lines,
                       QStringLiteral("parameter list round trip"));
            break;
        }
        case 2: {
            const TFindEntityRequest r = ReadFindEntityRequest(in);
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            TMemoryStream out;
            WriteFindEntityRequest(out, r);
            out.SetPosition(0);
            FUZZ_CHECK(ReadFindEntityRequest(out) == r, QStringLiteral("find request round trip"));
            break;
        }
        case 3: {
            const TExecuteRequest r = ReadExecuteRequest(in);
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            TMemoryStream out;
            WriteExecuteRequest(out, r);
            out.SetPosition(0);
            FUZZ_CHECK(ReadExecuteRequest(out) == r, QStringLiteral("execute request round trip"));
            break;
        }
        case 4: {
            const std::optional<QByteArray> reply = ReadGetFileReply(in);
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            TMemoryStream out;
            WriteGetFileReply(out, reply);
            out.SetPosition(0);
            FUZZ_CHECK(ReadGetFileReply(out) == reply, QStringLiteral("file reply round trip"));
            break;
        }
        default: {
            const std::unique_ptr<TEntity> e = ReadFindEntityReply(in);
            FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
            FUZZ_CHECK(e || body.isEmpty(), QStringLiteral("no entity from a non-empty body"));
            if (!e) break;
            TMemoryStream out;
            e->WriteTo(out);
            out.SetPosition(0);
            const std::unique_ptr<TEntity> again = ReadFindEntityReply(out);
            FUZZ_CHECK(again && *again == *e, QStringLiteral("entity record round trip"));
            break;
        }
        }
    } catch (const EDidacto&) {
        FUZZ_CHECK(WithinBound(meter, body.size()), PeakText(meter, body.size()));
    }
}

} // namespace

// A body for one decoder: the first byte chooses the decoder, the rest is the body.
ZOL_FUZZ_TARGET(message_body) {
    TFuzzInput in(data, size);
    const int decoder = in.Byte() % 6;
    DecodeBody(decoder, in.Rest());
    return 0;
}

// A peer's byte stream: the first byte sets the size of the pieces in which it arrives; each
// complete block becomes a message whose body goes through every decoder.
ZOL_FUZZ_TARGET(wire_block) {
    TFuzzInput in(data, size);
    const qsizetype piece = 1 + in.Byte() % 64;
    const QByteArray stream = in.Rest();
    QByteArray buffer;
    AllocationMeter meter;
    try {
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            buffer.append(stream.mid(at, piece));
            while (std::optional<TCopyDataBlock> block = TakeWireBlock(buffer)) {
                FUZZ_CHECK(block->Data.size() >= 8, QStringLiteral("block without stamp"));
                const std::unique_ptr<TDidactoMessageStream> msg = MessageFromBlock(*block);
                FUZZ_CHECK(msg->Size() == block->Data.size() - 8 && msg->Position() == 0,
                           QStringLiteral("message body"));
                FUZZ_CHECK(
                    MessageFromBlock(TCopyDataBlock{block->Identifier, block->WParam, block->Data})
                            ->Bytes() == msg->Bytes(),
                    QStringLiteral("message from the same block differs"));
                // The block written again gives the same wire bytes.
                const QByteArray wire = EncodeWireBlock(*block);
                QByteArray again = wire;
                const std::optional<TCopyDataBlock> reread = TakeWireBlock(again);
                FUZZ_CHECK(reread && reread->Data == block->Data && again.isEmpty(),
                           QStringLiteral("wire round trip"));
                for (int decoder = 0; decoder < 6; ++decoder) DecodeBody(decoder, msg->Bytes());
            }
        }
    } catch (const EDidacto&) {
        // The link drops a peer that sends a malformed block.
    }
    FUZZ_CHECK(WithinBound(meter, size), PeakText(meter, size));
    return 0;
}
