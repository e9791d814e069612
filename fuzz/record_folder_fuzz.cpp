// The real reader of record files on any bytes, against the one the tests
// use: a file on disk read through RecordFolder must give exactly the lines
// MemoryRecordFiles gives for the same bytes, under any caps, each line
// within its cap and never more lines than asked for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/record_folder.h"
#include "portable/record_lines.h"
#include "testing/test_platform.h"

using namespace trudgemere;

namespace {

// A folder of its own for the run, removed when the fuzzer exits.
struct ScratchFolder {
    ScratchFolder() {
        if (::mkdtemp(path.data()) == nullptr) std::abort();
    }
    ~ScratchFolder() {
        ::unlink((path + "/TR.TXT").c_str());
        ::rmdir(path.c_str());
    }
    std::string path = "/tmp/record-folder-fuzz-XXXXXX";
};

const std::string& folder() {
    static const ScratchFolder scratch;
    return scratch.path;
}

}  // namespace

// The first two bytes are the caps: lines 0..63 and line length 0..300.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t maxLines = data[0] % 64;
    const std::size_t maxLength = data[1] * 300u / 255u;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::ofstream(folder() + "/TR.TXT", std::ios::binary | std::ios::trunc) << bytes;

    RecordFolder disk(folder());
    const auto text = disk.readLines("TR.TXT", maxLines, maxLength);
    if (!text || !*text) std::abort();
    testing::MemoryRecordFiles memory;
    memory.files["TR.TXT"] = bytes;
    const auto expected = memory.readLines("TR.TXT", maxLines, maxLength);
    if (!expected || !*expected) std::abort();
    const std::vector<std::string> read = copiesOf(**text);
    if (read != copiesOf(**expected)) std::abort();
    if (read.size() > maxLines) std::abort();
    for (const std::string& line : read) {
        if (line.size() > maxLength) std::abort();
    }
    return 0;
}
