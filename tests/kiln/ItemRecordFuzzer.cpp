// Item records of each class from any bytes: loading and converting never leave the record copy.
// Odd first byte: the rest is a block as it arrives, behind a valid magic so the header and the
// elements are what gets damaged. Even: the rest describes elements (0x00 + 4 bytes an integer,
// otherwise a length byte and text) that make a well-formed record for the parser to judge.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/Records.h"

namespace {

std::vector<uint8_t> WellFormed(const uint8_t* data, size_t size) {
    acpipkg::PackageBuilder builder;
    size_t i = 0;
    while (i < size) {
        const uint8_t kind = data[i++];
        if (kind % 2 == 0) {
            uint32_t v = 0;
            const size_t n = size - i < 4 ? size - i : 4;
            std::memcpy(&v, data + i, n);
            builder.AddInt(v);
            i += n;
        } else {
            const size_t n = i < size ? data[i++] % 40 : 0;
            const size_t take = n < size - i ? n : size - i;
            builder.AddString(std::string(reinterpret_cast<const char*>(data + i), take).c_str());
            i += take;
        }
    }
    return builder.Bytes();
}

std::vector<uint8_t> AsArrived(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block{'V', 'P', 'K', 'G'};
    block.insert(block.end(), data, data + size);
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> record = data[0] % 2 ? AsArrived(data + 1, size - 1) : WellFormed(data + 1, size - 1);
    const BiosEnv env{&SimNav(), [](const char*, const char*) {}};
    for (uint32_t type : {0u, 2u, kBooleanItemType, kStringItemType}) {
        const auto item = NewItemForId(type << 16, env);
        item->Load(record.data(), uint32_t(record.size()));
        const uint32_t count = item->GetIndexCount();
        for (uint32_t index : {0u, 1u, count ? count - 1 : 0u, count, 0xFFFFFFFFu}) {
            if (type != kStringItemType) item->IndexToValue(index);
            item->IndexToString(index);
        }
        item->GetRecordIndex();
        IsItemHidden(*item);
        (void)item->Name();
    }
    return 0;
}
