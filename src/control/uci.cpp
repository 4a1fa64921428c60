// The UCI protocol: identification, options, positions and search limits.
#include "control/uci.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "control/config.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/tokens.h"
#include "control/version.h"
#include "eval/pawnev.h"
#include "knowledge/book.h"
#include "knowledge/egtb.h"
#include "movegen/movetext.h"
#include "search/hash.h"

// The announced option ranges, in megabytes; values outside them are brought inside.
static constexpr int MaxHashMegabytes = 256;
static constexpr int MaxPawnHashMegabytes = 8;
// "uci" gives each table this many megabytes, whatever defaults it announces.
static constexpr int UciTableMegabytes = 4;

// Centiseconds a move when "go" gives no clock: a day with a depth limit, else the console's ten seconds.
static constexpr int UnlimitedMoveTime = 8640000;

bool analysisRequested;

void EnterUci() {
    uciMode = true;
    xboardMode = false;
    WriteLine(std::string("id name ") + EngineName);
    WriteLine("id author Drelgan");
    WriteLine("option name Hash type spin default  1 min 1 max " + std::to_string(MaxHashMegabytes));
    WriteLine("option name Phash type spin default 4 min 1 max " + std::to_string(MaxPawnHashMegabytes));
    WriteLine("option name kelvoegtbpath type string default \\");
    WriteLine("option name OwnBook type check default true");
    AllocateHash(UciTableMegabytes * HashBucketsPerMegabyte);
    AllocatePawnHash(UciTableMegabytes * PawnHashEntriesPerMegabyte);
    egtbPath = EngineFolderPath;
    WriteLine("uciok");
}

void IsReady() { WriteLine("readyok"); }

void SetOption(std::string_view line) {
    TokenReader tokens(line);
    if (tokens.Next() != "name") return;
    const std::string_view name = tokens.Next();
    if (tokens.Next() != "value") return;
    const std::string_view value = tokens.Next();
    int megabytes = 0;
    if ((name == "Hash" || name == "hash") && ParseInteger(value, megabytes))
        AllocateHash(static_cast<std::uint32_t>(std::clamp(megabytes, 1, MaxHashMegabytes)) * HashBucketsPerMegabyte);
    else if ((name == "Phash" || name == "PHash") && ParseInteger(value, megabytes))
        AllocatePawnHash(static_cast<std::uint64_t>(std::clamp(megabytes, 1, MaxPawnHashMegabytes)) *
                         PawnHashEntriesPerMegabyte);
    else if (name == "kelvoegtbpath" && !value.empty()) SetEgtbPath(value);
    else if (name == "OwnBook" && (value == "true" || value == "false")) {
        ownBook = value == "true";
        bookEnabled = bookEnabled && ownBook;  // on again from the next new game
    }
}

// Plays the listed moves at game level; an illegal move ends the list there.
static void PlayMoveList(TokenReader& tokens) {
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        if (!LooksLikeMove(token)) continue;
        const Move move = HostMove(token);
        if (move == 0) {
            WriteLine(std::string("info string Illegal move: ") + std::string(token));
            return;
        }
        PlayGameMove(move, false);
    }
}

void Position(std::string_view line) {
    TokenReader tokens(line);
    const std::string_view kind = tokens.Next();
    const std::size_t movesAt = line.find(" moves");
    NewGame();
    if (kind != "startpos") {
        bookEnabled = false;
        const std::size_t fenAt = line.find(' ') + kind.size() + 2;
        const std::string_view fen =
            fenAt < line.size()
                ? line.substr(fenAt, movesAt == std::string_view::npos ? std::string_view::npos : movesAt - fenAt)
                : std::string_view{};
        if (const char* refusal = SetupFromFen(fen)) {
            WriteLine(std::string("info string Illegal position: ") + refusal);
            return;
        }
    }
    if (movesAt == std::string_view::npos) return;
    TokenReader moves(line.substr(movesAt + 1));
    PlayMoveList(moves);
}

// Each "go" carries its own limits: a depth limit holds for its search only.
void UciGo(std::string_view line) {
    timeIncrement = 0;
    timeMode = TimeModeIncrement;
    fixedMoveTime = 0;
    depthLimited = false;
    bool clockGiven = false, infinite = false;
    // The own clock and increment as sent, in milliseconds, for the measurement of the interface's cost.
    std::int64_t clockMs = -1, incrementMs = 0;
    TokenReader tokens(line);
    for (std::string_view keyword = tokens.Next(); !keyword.empty(); keyword = tokens.Next()) {
        if (keyword == "infinite") infinite = true;
        static constexpr std::string_view Keywords[] = {"wtime",     "btime",    "winc", "binc",
                                                        "movestogo", "movetime", "depth"};
        if (std::find(std::begin(Keywords), std::end(Keywords), keyword) == std::end(Keywords)) continue;
        int value = 0;
        if (!ParseInteger(tokens.Next(), value)) continue;
        const bool own = (keyword[0] == 'w') == (sideToMove == White);
        if ((keyword == "wtime" || keyword == "btime") && own) {
            clockMs = std::max(value, 0);
            timeLeft = static_cast<int>(clockMs / 10);
            clockGiven = true;
        } else if ((keyword == "winc" || keyword == "binc") && own) {
            incrementMs = std::max(value, 0);
            timeIncrement = static_cast<int>(incrementMs / 1000);
        } else if (keyword == "movestogo" && value > 0) {
            timeMode = TimeModeSession;
            movesPerSession = movesLeft = value;
        } else if (keyword == "movetime") {
            timeMode = TimeModeFixed;
            fixedMoveTime = std::max(value, 0) / 10;
            clockGiven = true;
        } else if (keyword == "depth" && value > 0) {
            depthLimit = value;
            depthLimited = true;
        }
    }
    // Without a clock ("go depth 12", "go infinite") there is no time to share out: the depth limit
    // alone ends the search, or the fixed time a move of the console otherwise.
    analysisRequested = infinite || (depthLimited && !clockGiven);
    if (!clockGiven && timeMode != TimeModeSession) {
        timeMode = TimeModeFixed;
        fixedMoveTime = depthLimited ? UnlimitedMoveTime : DefaultFixedMoveTime;
    }
    if (clockMs >= 0) ClockTold(clockMs, incrementMs);
    engineToMove = true;
}
