// kelvo-tbgen: generates the engine's endgame tablebase files by retrograde analysis, or checks them.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "control/engine.h"
#include "tbfiles.h"
#include "tbsolve.h"
#include "tbverify.h"

// Reads the command line and then either hands the folder to the checker or solves the wanted
// classes on several threads. For solving, the classes are widened to everything they depend on
// and become jobs in one Generation; each worker takes a job whose dependencies are done, solves
// it, writes its files if it was asked for, and wakes the others. The main thread only shows
// progress until all jobs are finished or one fails. One mutex guards the shared state, but is
// released during the solving itself.
static constexpr const char* Usage =
    "usage: kelvo-tbgen [--dir FOLDER] [--threads N] [--verify] [SIGNATURE ...]\n"
    "  Generates the tablebase files of the signatures (default: all of them, about 210 MB) into FOLDER\n"
    "  (default: the working folder). A signature names the material in either order, e.g. KRKN or KNKR;\n"
    "  the tables its captures and promotions lead to are solved as well. --verify checks the files\n"
    "  already in FOLDER instead: every entry against the moves out of its position.\n";

struct Options {
    std::string folder;
    int threads = 2;
    bool verify = false;
    std::vector<std::string> classes;
};

// Returns false for a bad command line, which main answers with the usage text. An option that
// lacks its value, such as a final --dir, falls through to the test for a leading dash and is
// refused there.
static bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        if (word == "--dir" && i + 1 < argc) {
            options.folder = argv[++i];
            // An empty folder stays empty and means the working folder; adding a slash to it would
            // name the root.
            if (!options.folder.empty() && options.folder.back() != '/') options.folder += '/';
        } else if (word == "--threads" && i + 1 < argc) {
            const std::string_view text = argv[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.threads);
            // The number must fill the whole word: "4x" stops before the end and is refused, as
            // are 0 and a value too large for an int.
            if (error != std::errc() || end != text.data() + text.size() || options.threads < 1) return false;
        } else if (word == "--verify") {
            options.verify = true;
        } else if (word.starts_with("-")) {
            return false;
        } else {
            std::string signature = word;
            for (char& c : signature) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const std::string name = ClassOfSignature(signature);
            if (name.empty() || ByteSignatures(name).empty()) {
                std::fprintf(stderr, "kelvo-tbgen: no tables for %s\n", word.c_str());
                return false;
            }
            // Both spellings of a material, such as KRKN and KNKR, give one class name, so the
            // class is listed once.
            if (std::find(options.classes.begin(), options.classes.end(), name) == options.classes.end())
                options.classes.push_back(name);
        }
    }
    if (options.classes.empty())
        for (const std::string& name : AllClasses())
            if (!ByteSignatures(name).empty()) options.classes.push_back(name);
    return true;
}

// The classes to solve: the requested ones and everything they lead to, in solving order.
static std::vector<std::string> ClassesToSolve(const std::vector<std::string>& requested) {
    std::vector<std::string> needed = requested;
    // The list grows while it is walked, so dependencies of dependencies are found too. The loop
    // uses an index because push_back may move the elements.
    for (std::size_t i = 0; i < needed.size(); i++)
        for (const std::string& dependency : ClassDependencies(needed[i]))
            if (std::find(needed.begin(), needed.end(), dependency) == needed.end()) needed.push_back(dependency);
    std::vector<std::string> ordered;
    for (const std::string& name : AllClasses())
        if (std::find(needed.begin(), needed.end(), name) != needed.end()) ordered.push_back(name);
    return ordered;
}

// One class to solve. A job that is not requested is solved only because others need its table,
// and gets no files. The table is filled without the mutex; other workers read it only after done
// has been set under the mutex.
struct Job {
    std::string name;
    std::vector<std::string> dependencies;
    bool requested = false;
    bool started = false;
    bool done = false;
    SolvedTable table;
    SolveProgress progress;
};

// State shared by the workers and the main thread. The job list is complete before the first
// worker starts and does not change afterwards, so pointers to jobs and their tables stay valid. A
// non-empty error is the only sign of failure, so a failing step has to supply a text.
struct Generation {
    std::vector<std::unique_ptr<Job>> jobs;
    std::mutex mutex;
    std::condition_variable changed;
    std::string folder;
    std::string error;
    int finished = 0;
};

static Job* FindJob(Generation& generation, const std::string& name) {
    for (const auto& job : generation.jobs)
        if (job->name == name) return job.get();
    return nullptr;
}

// The next class whose dependencies are solved; nullptr when every class is taken or an error stopped all.
static Job* TakeJob(Generation& generation, std::unique_lock<std::mutex>& lock) {
    for (;;) {
        bool waiting = false;
        for (const auto& job : generation.jobs) {
            if (job->started) continue;
            // FindJob's result is used unchecked: every dependency must itself be in the job list.
            const bool ready = std::all_of(job->dependencies.begin(), job->dependencies.end(),
                                           [&](const std::string& name) { return FindJob(generation, name)->done; });
            if (ready) {
                job->started = true;
                return job.get();
            }
            waiting = true;
        }
        // Dependents of a failed job can never become ready, so waiting on after an error would
        // not end.
        if (!waiting || !generation.error.empty()) return nullptr;
        generation.changed.wait(lock);
    }
}

static void Worker(Generation& generation) {
    std::unique_lock<std::mutex> lock(generation.mutex);
    while (Job* job = TakeJob(generation, lock)) {
        std::vector<const SolvedTable*> dependencies;
        for (const std::string& name : job->dependencies) dependencies.push_back(&FindJob(generation, name)->table);
        // Solving takes long and touches only this job and finished tables, so the others may take
        // jobs meanwhile.
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        bool ok = SolveClass(job->name, dependencies, job->table, job->progress, error);
        if (ok && job->requested) ok = WriteClassFiles(job->table, generation.folder, error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        if (!ok) generation.error = error;
        job->done = ok;
        // Failed jobs count as finished too; done is what tells them apart.
        generation.finished++;
        if (ok && job->requested) {
            if (isatty(2)) std::fprintf(stderr, "\r\033[K");
            std::printf("%s; %.1f s\n", ClassSummary(job->table).c_str(), seconds);
        }
        std::fflush(stdout);
        // One finished table can make several jobs ready, and the main thread waits on the same
        // condition, so all are woken.
        generation.changed.notify_all();
    }
}

// One status line on a terminal, rewritten in place: the tables done and those being solved.
static void ShowProgress(Generation& generation) {
    std::string line = "[" + std::to_string(generation.finished) + "/" + std::to_string(generation.jobs.size()) + "]";
    for (const auto& job : generation.jobs) {
        if (!job->started || job->done) continue;
        const int ply = job->progress.ply;
        line += "  " + job->name +
                (ply < 0 ? " moves " + std::to_string(job->progress.permille / 10) + "%"
                         : " mates " + std::to_string(ply) + " plies");
    }
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
}

static int Generate(const Options& options) {
    std::error_code error;
    // create_directories also returns false for a folder that exists, hence the test before it.
    if (!options.folder.empty() && !std::filesystem::is_directory(options.folder, error) &&
        !std::filesystem::create_directories(options.folder, error)) {
        std::fprintf(stderr, "kelvo-tbgen: cannot make the folder %s\n", options.folder.c_str());
        return 1;
    }
    Generation generation;
    generation.folder = options.folder;
    for (const std::string& name : ClassesToSolve(options.classes)) {
        auto job = std::make_unique<Job>();
        job->name = name;
        job->dependencies = ClassDependencies(name);
        job->requested = std::find(options.classes.begin(), options.classes.end(), name) != options.classes.end();
        generation.jobs.push_back(std::move(job));
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < options.threads; i++) workers.emplace_back(Worker, std::ref(generation));
    const bool terminal = isatty(2);
    {
        // This scope must end before the joins: workers need the mutex to record their results,
        // and joining while holding it would block forever.
        std::unique_lock<std::mutex> lock(generation.mutex);
        while (generation.finished < static_cast<int>(generation.jobs.size()) && generation.error.empty()) {
            if (terminal) ShowProgress(generation);
            // Wakes at each finished job, or after 300 ms to refresh the percentages.
            generation.changed.wait_for(lock, std::chrono::milliseconds(300));
        }
    }
    for (std::thread& worker : workers) worker.join();
    if (terminal) std::fprintf(stderr, "\r\033[K");
    if (!generation.error.empty()) {
        std::fprintf(stderr, "kelvo-tbgen: %s\n", generation.error.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // ReadOptions has run by now, so the class functions it calls must work without these tables.
    InitTablesAndKeys(FixedSeed);
    InitLayouts();
    return options.verify ? VerifyFolder(options.folder, options.classes, options.threads) : Generate(options);
}
