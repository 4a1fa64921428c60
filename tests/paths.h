// Where the tests find this build's programs and the repository's files.
#pragma once

extern const char* const KelvoBinary;   // the engine (through its emulator's script in a cross build)
extern const char* const KelvoTbgen;    // the tablebase generator
extern const char* const TestData;      // tests/data
extern const char* const SourceFolder;  // the repository
