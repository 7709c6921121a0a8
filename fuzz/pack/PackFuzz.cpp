// Arbitrary bytes as a pack, and as a pack's manifest. A refusal is the
// expected outcome; a crash, hang, leak or sanitizer report is a defect, and
// so is a read that hands the sink more than the limits allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "packs/PackManifest.h"
#include "packs/PackNames.h"
#include "packs/PackReader.h"

namespace {

class BoundedSink : public kavrin::packs::NullSink {
public:
    bool Begin(const std::string& path, std::string&) override {
        // The reader hands on only names it has checked.
        if (!kavrin::packs::PathProblem(path).empty()) std::abort();
        return true;
    }
    bool Write(const char*, size_t size, std::string&) override {
        written += size;
        return true;
    }
    uint64_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavrin::packs::PackLimits limits;
    limits.maxUnpackedBytes = 4u << 20;  // keeps each run short; the rules are the same
    limits.maxTextBytes = 1u << 20;
    BoundedSink sink;
    auto result = kavrin::packs::ReadPackBytes(data, size, sink, limits);
    if (sink.written > limits.maxUnpackedBytes || sink.written > limits.maxRatio * size) std::abort();
    if (result.ok() && !result.manifest) std::abort();
    // The same bytes read as a manifest on their own.
    std::string error;
    auto m = kavrin::packs::PackManifest::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (m) {
        (void)m->Title("French");
        std::string again;
        if (!kavrin::packs::PackManifest::Parse(m->ToJson(), again)) std::abort();  // what it writes it reads
    }
    return 0;
}
