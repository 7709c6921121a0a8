// Arbitrary bytes as the preferences file: read, changed, written and read
// again. Whatever the file held, reading it never crashes, hangs or grows
// without bound, and what the app writes back is always a file it reads
// whole, holding what was set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;

std::string File() {
    static const std::string file = [] {
        std::error_code ec;
        const fs::path shm("/dev/shm");
        fs::path dir = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        dir /= "kavrin-prefs-fuzz-" + std::to_string(::getpid());
        fs::create_directories(dir);
        return (dir / "prefs.json").string();
    }();
    return file;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = File();
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file + ".unreadable", ec);
    fs::remove(file + ".unreadable.1", ec);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Prefs::Open(file);
    const int music = engine::Prefs::GetInt("music", 7);
    const std::string locale = engine::Prefs::GetString("locale", "none");
    // A text of the input's own bytes, valid or not, as a name and a value.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    engine::Prefs::SetString("fuzz_text", text);
    engine::Prefs::SetInt("fuzz_number", static_cast<int>(size));

    engine::LogCapture log;
    engine::Prefs::Open(file);
    Check(log.lines.empty());  // what was written reads back whole
    Check(engine::Prefs::GetInt("fuzz_number", -1) == static_cast<int>(size));
    Check(engine::Prefs::GetInt("music", 7) == music);
    Check(engine::Prefs::GetString("locale", "none") == locale);
    Check(engine::Prefs::HasKey("fuzz_text"));
    engine::Prefs::OpenInMemory();
    return 0;
}
