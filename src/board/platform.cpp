// Portable implementation of the operating-system services.
#include "board/platform.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

static int stdoutHandle = 1;
static std::mt19937 randomGenerator;

void OpenOutput() { stdoutHandle = fileno(stdout); }

void WriteOutput(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
#ifdef _WIN32
        const int written = _write(stdoutHandle, data, static_cast<unsigned>(left));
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

void SeedRandomFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    SeedRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void SeedRandom(std::uint32_t seed) { randomGenerator.seed(seed); }

int RandomBelow(int n) { return std::uniform_int_distribution<int>(0, n - 1)(randomGenerator); }
