// Portable implementation of the operating-system services.
#include "board/platform.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#include <cerrno>
#endif

static int stdoutHandle = 1;
static std::mt19937 randomGenerator;

void OpenOutput() { stdoutHandle = fileno(stdout); }

void WriteOutput(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
#ifdef _WIN32
        // The system handle behind the descriptor, written directly: through the descriptor the C
        // run-time would turn every line feed into a carriage return and a line feed.
        DWORD written = 0;
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(stdoutHandle));
        if (handle != INVALID_HANDLE_VALUE)
            WriteFile(handle, data, static_cast<DWORD>(std::min<std::size_t>(left, 1 << 30)), &written, nullptr);
#else
        const ssize_t written = write(stdoutHandle, data, left);
        if (written < 0 && errno == EINTR) continue;
#endif
        if (written <= 0) return;  // the host has gone; nothing more can be said
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void IgnoreInterruptSignal() { std::signal(SIGINT, SIG_IGN); }

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t ProcessorMs() {
#ifdef _WIN32
    // The C run-time's clock() counts wall time on Windows: the kernel's own count, in 100 ns units.
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    const auto ticks = [](FILETIME t) { return (std::int64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000;
#else
    return static_cast<std::int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
#endif
}

std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

void SeedRandom(std::uint32_t seed) { randomGenerator.seed(seed); }

// The generator's words are the same everywhere, but how std::uniform_int_distribution scales them is
// left to each library, and the key tables, hence the searches, would differ between them. This is
// the scaling of GCC's library, written out: a multiply, keeping the high word, with the rare low
// words that would favour some results drawn again.
int RandomBelow(int n) {
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(randomGenerator())} * range;
    if (static_cast<std::uint32_t>(product) < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t{static_cast<std::uint32_t>(randomGenerator())} * range;
    }
    return static_cast<int>(product >> 32);
}

// Zeroed memory for count items of size bytes, as calloc gives it. In WebAssembly the memory grows in
// zeroed pages, but calloc cannot tell them from memory it handed out before and clears all it gives,
// touching every page of a table at once: most of the engine's start under Node.js with the default
// tables. The heap's break only moves up, and nothing but the allocator writes above it, so only the
// part below the break as it was before the allocation needs clearing.
static void* ZeroedMemory(std::size_t count, std::size_t size) {
#if defined(__EMSCRIPTEN__)
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const std::size_t bytes = count * size;
    const auto breakBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* const memory = std::malloc(bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    if (memory && start < breakBefore) std::memset(memory, 0, std::min<std::size_t>(bytes, breakBefore - start));
    return memory;
#else
    return std::calloc(count, size);
#endif
}

void* ZeroedTable(TableStore& store, std::size_t count, std::size_t entryBytes, std::size_t alignment) {
    store.reset();
    // One entry more than asked leaves room to move the start up to the alignment.
    store.reset(ZeroedMemory(count + 1, entryBytes));
    if (!store) return nullptr;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(store.get());
    return reinterpret_cast<void*>((address + alignment - 1) & ~(alignment - 1));
}

std::string NativeFolder(std::string_view folder) {
    std::string native(folder);
    for (char& c : native)
        if (c == '\\' || c == '/') c = FolderSeparator;
    if (!native.empty() && native.back() != FolderSeparator) native += FolderSeparator;
    return native;
}
