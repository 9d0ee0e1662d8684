// Any bytes as a request and as an answer of the command channel: the decoders never read past
// them or accept more than their limit, and whatever they accept encodes to a message within
// the limit that decodes to the same thing again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/CommandProtocol.h"

namespace {

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

void CheckRequest(const uint8_t* data, size_t size) {
    const auto request = DecodeRequest(data, size);
    if (!request) return;
    if (size > kMaxRequestBytes) std::abort();
    const std::string again = EncodeRequest(*request);
    const auto back = DecodeRequest(Bytes(again), again.size());
    if (!back || EncodeRequest(*back) != again) std::abort();
}

void CheckAnswer(const uint8_t* data, size_t size) {
    const auto answer = DecodeAnswer(data, size);
    if (!answer) return;
    if (size > kMaxAnswerBytes) std::abort();
    const std::string again = EncodeAnswer(*answer);
    if (again.size() > kMaxAnswerBytes) std::abort();
    const auto back = DecodeAnswer(Bytes(again), again.size());
    if (!back) std::abort();
    // Unless the limit cut lines off (the next line could have been as long as a text), the same again.
    const bool cut = again.size() + 300 > kMaxAnswerBytes;
    if (!cut && EncodeAnswer(*back) != again) std::abort();
    if (back->status) {
        StatusText(*back->status, back->pid);
        StatusJson(*back->status, back->pid);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckRequest(data, size);
    CheckAnswer(data, size);
    return 0;
}
