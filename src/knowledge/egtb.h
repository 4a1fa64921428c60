// Endgame tablebases of up to four men: the files, their loading, and the probes of search and root.
#pragma once

#include <string>
#include <string_view>

#include "board/params.h"
#include "board/score.h"
#include "knowledge/egtbindex.h"

// The root read's answer when no table tells anything.
inline constexpr int TablebaseNoInformation = TableNoPosition;

// The tables that can be held in memory, one row of files each; the pawn bit tables come in two halves.
enum class TablebaseSignature : int {
    KQK,
    KRK,
    KPK,
    KQKQ,
    KRKR,
    KRKN,
    KRKB,
    KQKN,
    KQKB,
    KQKR,
    KBNK,
    KBBK,
    KPKNAB,
    KPKNCD,
    KPKBAB,
    KPKBCD,
    KPKRAB,
    KPKRCD,
    KPKQAB,
    KPKQCD,
    KPKP,
};
inline constexpr int TablebaseSignatureCount = 21;

// Set once at start-up: the tablebase files are there to be probed.
extern bool tablebasesPresent;

// The tablebase folder that stands for the engine's working folder.
inline constexpr const char* EngineFolderPath = "\\";
// The tablebase folder, from the configuration file or the UCI option (control/config.h); it ends with a
// separator, and EngineFolderPath alone is the working folder.
extern std::string egtbPath;

// The path of a file of the tablebase folder egtbPath: "\" alone (or nothing) is the working folder,
// and both "\" and "/" separate folders.
std::string TablebasePath(std::string_view fileName);

// True when kqk.ftw, kqk.ftb, krk.ftw and krk.ftb are all in the folder.
bool CheckTablebaseFiles();

// Reads every file of the row into memory; false (and nothing held) when one is missing or short.
bool LoadTablebase(TablebaseSignature signature);
bool TablebaseLoaded(TablebaseSignature signature);

// Frees every table held in memory, so that each is read afresh when next probed.
void UnloadTablebases();

// Both name.FTW and name.FTB are in the folder.
bool TablebaseFilesExist(const std::string& name);

// The byte tables on disk for the board position with side to move: a positive count of moves when side
// wins, the negated count when it loses (-TableMated: it is checkmated), 0 for a draw, and
// TablebaseNoInformation when no table tells.
int ProbeTablebaseFile(Side side);

// The search's score, for the side to move at ply, of a count of moves to mate: a positive distance, the
// side to move mates in that many moves (2 distance - 1 plies); a negative one, it is mated in -distance
// moves (-2 distance plies); 0, a draw.
int TablebaseMateScore(int distance, int ply);

// The tablebase score of the board position, White's point of view, or NoScore when the tables have none.
int ProbeTablebase(Side side, int ply);
