// kelvo-book: builds an opening book "book.bk" from PGN games, or prints the lines of a book.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "control/engine.h"
#include "control/tokens.h"
#include "knowledge/book.h"
#include "lines.h"
#include "pgn.h"

static constexpr std::string_view Usage =
    "usage: kelvo-book [options] GAMES.pgn...   build a book from the games' first plies\n"
    "       kelvo-book --dump BOOK              print the lines of a book, one a line\n"
    "options:\n"
    "  -o, --output PATH       the book to write (default book.bk)\n"
    "  -p, --plies N           plies of each game to keep, 1 to 800 (default 20)\n"
    "  -m, --min-games N       cut each line where fewer than N games share it (default 1)\n"
    "  -c, --copies N          write every line N times (default 1): the engine leaves its book where\n"
    "                          fewer than two lines go on, so a book of single lines needs 2\n"
    "  -s, --side white|black  keep only games that this side won or drew\n"
    "  -h, --help              this text\n";

static constexpr int MaxCopies = 100;

// The defaults are those the usage text names. A non-empty dump selects printing instead of
// building, and the inputs are then left unused.
struct Options {
    std::vector<std::string> inputs;
    std::string output = BookFileName;
    std::string dump;
    int plies = 20;
    int minGames = 1;
    int copies = 1;
    std::string side;  // "white", "black", or empty for every game
    bool help = false;
};

// What was read, for the summary.
struct Tally {
    // Counts every game read, including those that end up in one of the two counts below. A game
    // is never in both of them.
    int games = 0;
    int skipped = 0;
    int resultsLeftOut = 0;
};

// The value may already have been written when this returns false because of the range. That does
// no harm as long as callers set a reason, which ends the program before the options are used.
static bool ParseCount(std::string_view text, int low, int high, int& value) {
    return ParseInteger(text, value) && value >= low && value <= high;
}

static bool Named(std::string_view word, std::string_view shortName, std::string_view longName) {
    return word == shortName || word == longName;
}

// One option and its value; the reason when the value does not fit.
static void ParseOption(std::string_view word, std::string_view value, Options& options, std::string& reason) {
    if (Named(word, "-o", "--output")) options.output = value;
    else if (word == "--dump") options.dump = value;
    else if (Named(word, "-p", "--plies")) {
        // The message and the usage text spell out the limit of 800, so a change of GameMovesSize
        // has to be carried over to both.
        if (!ParseCount(value, 1, GameMovesSize, options.plies))
            reason = "the ply limit must be a whole number from 1 to 800";
    } else if (Named(word, "-m", "--min-games")) {
        if (!ParseCount(value, 1, 1000000000, options.minGames))
            reason = "the minimum number of games must be a whole number from 1";
    } else if (Named(word, "-c", "--copies")) {
        if (!ParseCount(value, 1, MaxCopies, options.copies))
            reason = "the number of copies must be a whole number from 1 to 100";
    } else if (value == "white" || value == "black") {  // -s, --side
        // Only the side option gets this far, because ParseOptions passes on just the words it
        // lists as taking a value and the branches above have handled the others. A new option
        // with a value needs its own branch above this one and an entry in takesValue.
        options.side = value;
    } else {
        reason = "the side must be white or black";
    }
}

// Reads the command line into options; false with the reason.
static bool ParseOptions(int argc, char** argv, Options& options, std::string& reason) {
    // The first reason found ends the loop, so the user is told of the first mistake on the
    // command line.
    for (int i = 1; i < argc && reason.empty(); i++) {
        const std::string_view word = argv[i];
        const bool takesValue = Named(word, "-o", "--output") || word == "--dump" || Named(word, "-p", "--plies") ||
                                Named(word, "-m", "--min-games") || Named(word, "-c", "--copies") ||
                                Named(word, "-s", "--side");
        // The order of these tests matters. An option's value is consumed by ++i without being
        // looked at, so "-o -x" writes to a file named "-x". A single "-" is no option and is
        // taken as the name of an input.
        if (Named(word, "-h", "--help")) options.help = true;
        else if (takesValue && i + 1 < argc) ParseOption(word, argv[++i], options, reason);
        else if (takesValue) reason = std::string(word) + " needs a value";
        else if (word.size() > 1 && word.front() == '-') reason = "unknown option " + std::string(word);
        else options.inputs.emplace_back(word);
    }
    // Asking for help or for a dump needs no PGN file; a build needs at least one.
    if (reason.empty() && !options.help && options.dump.empty() && options.inputs.empty()) reason = "no PGN file given";
    return reason.empty();
}

// A game the book cannot take: broken text, another start, another game.
static bool Readable(const PgnGame& game, std::string& reason) {
    // The first cause that applies is the one reported. A broken game is named as such before its
    // tags are considered, and a game without moves comes last.
    if (!game.error.empty()) reason = game.error;
    else if (!game.fen.empty()) reason = "starts from a set-up position";
    else if (!game.variant.empty() && game.variant != "Standard" && game.variant != "standard" &&
             game.variant != "chess")
        reason = "variant " + game.variant;
    else if (game.moves.empty()) reason = "no moves";
    return reason.empty();
}

// A draw suits either side. With "black" wanted, "0-1" and "1/2-1/2" pass, while "1-0" and an
// unfinished "*" do not.
static bool ResultWanted(const PgnGame& game, const std::string& side) {
    if (side.empty() || game.result == "1/2-1/2") return true;
    return game.result == (side == "white" ? "1-0" : "0-1");
}

static void ReadGames(const std::string& path, std::istream& in, const Options& options, std::vector<BookLine>& lines,
                      Tally& tally) {
    // peek leaves the byte in the stream, so a file without the mark loses nothing. The mark is
    // three bytes long, EF BB BF, and would otherwise stand before the first tag.
    if (in.peek() == 0xEF) in.ignore(3);  // a UTF-8 byte-order mark
    PgnReader reader{in};
    PgnGame game;
    while (ReadPgnGame(reader, game)) {
        tally.games++;
        std::string reason;
        BookLine line;
        // Readable fills the reason when it refuses a game, and the next branch tests that reason.
        // An unreadable game thus falls through to the last branch and counts as skipped, whatever
        // its result; GameLine is not called for it.
        if (Readable(game, reason) && !ResultWanted(game, options.side)) {
            tally.resultsLeftOut++;
        } else if (reason.empty() && GameLine(game, options.plies, line, reason)) {
            if (!line.empty()) lines.push_back(line);
        } else {
            tally.skipped++;
            // The path and line come first, in the form editors can jump to. One bad game does not
            // stop the reading of the rest.
            std::cout << path << ":" << game.firstLine << ": game " << tally.games << " skipped: " << reason << "\n";
        }
    }
}

// Gathers the lines of all the input files before anything is written, because the cut of rare
// lines has to count games across files. A file that cannot be opened ends the build with the old
// book untouched.
static int Build(const Options& options) {
    std::vector<BookLine> lines;
    Tally tally;
    for (const std::string& path : options.inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "kelvo-book: cannot read " << path << "\n";
            return 1;
        }
        ReadGames(path, in, options, lines, tally);
    }
    // Taken before the cut, so that the summary can tell how many lines vanished. Lines that were
    // only shortened do not count as dropped.
    const std::size_t allLines = lines.size();
    KeepCommonBeginnings(lines, options.minGames);
    std::cout << "games read: " << tally.games << "\n"
              << "games skipped: " << tally.skipped << "\n";
    if (!options.side.empty())
        std::cout << "games left out, not won or drawn by " << options.side << ": " << tally.resultsLeftOut << "\n";
    if (options.minGames > 1)
        std::cout << "lines dropped, shared by fewer than " << options.minGames << " games: " << allLines - lines.size()
                  << "\n";
    const std::string bytes = BookBytes(lines, options.copies);
    std::string reason;
    // An empty list must be caught here, since BookBytes would still return its one leading byte
    // and that would replace a good book. Each failure leaves a reason and falls through to the
    // common message below.
    if (lines.empty()) reason = "no lines to write";
    else if (static_cast<std::int64_t>(bytes.size()) > MaxBookBytes) reason = "the book would be larger than 64 MiB";
    else if (WriteWhole(options.output, bytes, reason)) {
        // For example, 500 lines of 20 plies with 2 copies are 1000 lines of 41 bytes, 41001 bytes
        // with the leading one.
        std::cout << "lines written: " << lines.size() * options.copies << " (" << bytes.size() << " bytes) to "
                  << options.output << "\n";
        return 0;
    }
    std::cerr << "kelvo-book: " << reason << "; " << options.output << " left as it was\n";
    return 1;
}

static int Dump(const std::string& path) {
    // Loads through the engine's own reader, which fills the global book data that DumpLoadedBook
    // walks.
    if (!LoadBookFile(path.c_str())) {
        std::cerr << "kelvo-book: cannot read the book " << path << "\n";
        return 1;
    }
    DumpLoadedBook(std::cout);
    return 0;
}

int main(int argc, char** argv) {
    Options options;
    std::string reason;
    // A mistake sends the usage text to the error stream and returns 1, while a request for help
    // prints it as normal output and returns 0.
    if (!ParseOptions(argc, argv, options, reason)) {
        std::cerr << "kelvo-book: " << reason << "\n" << Usage;
        return 1;
    }
    if (options.help) {
        std::cout << Usage;
        return 0;
    }
    // The engine has to be set up before a game is replayed on its board. It comes after the
    // command line, so that help and mistakes are answered without it.
    StartUpWithoutFiles();
    return options.dump.empty() ? Build(options) : Dump(options.dump);
}
