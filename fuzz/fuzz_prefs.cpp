// Opening a preference file of any content: read-only and for writing, then a save.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        Log::setQuiet(true);
        fs::path d = fs::temp_directory_path() / ("orvanta-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path file = Preferences::fileIn(dir);
    // Side files left from the previous input could be read together with the new main file, so
    // they go first and one run does not colour the next.
    for (const char* extra : {"-wal", "-shm"}) fs::remove(file.string() + extra);
    {
        // The inner block closes the stream, which flushes the bytes to disk before Preferences
        // opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Each way of opening has its own try, so a file refused for reading is still tried for
    // writing.
    try {
        Preferences look(file, Preferences::Access::ReadOnly);
        (void)look.entries();
    } catch (const PreferencesError&) {}
    try {
        Preferences store(file);
        (void)pref::ReachedLevel.get(store);
        pref::ReachedLevel.set(store, pref::ReachedLevel.get(store) + 1);
        pref::DateOfExit.set(store, "2026-12-23 12:00:00");
        store.save();
        (void)store.entries();
    } catch (const PreferencesError&) {}
    return 0;
}
