// The data block of every channel message, as the receivers decode it: a block is taken only
// when it is exactly what the message carries, so whatever a reader takes writes back to the same
// bytes.

#include "fuzzroot.h"
#include "platform/channels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray block =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto n = Message::readInt(block))
        FUZZ_CHECK(Message::writeInt(*n) == block);
    if (const auto key = Message::readKey(block))
        FUZZ_CHECK(Message::writeKey(*key) == block);
    if (const auto id = Message::readUuid(block))
        FUZZ_CHECK(Message::writeUuid(*id) == block);
    if (const auto document = Message::readDocument(block))
        FUZZ_CHECK(Message::writeDocument(*document) == block);
    if (const auto text = Message::readText(block))
        FUZZ_CHECK(Message::writeText(*text) == block);
    return 0;
}
