// The benchmark program: each part measures one subsystem and prints its figures.
#pragma once

// Leaves per second of perft without bulk counting, best of three runs.
void BenchPerft();
// Full evaluations per second over fixed positions, with the pawn hash warm and cold.
void BenchEvaluation();
// The default book's size and lines, and microseconds per probe from the start position and deeper.
void BenchBook();
// Nodes, move and score of fixed positions searched to a fixed depth; the total node count is the
// signature of search and evaluation.
void BenchSearch();
// In-memory tablebase probes per second on the tables of play/, and root reads from disk per second.
void BenchTablebases();
