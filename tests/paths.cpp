// The paths of tests/paths.h, which the build gives this unit alone.
#include "paths.h"

const char* const KelvoBinary = KELVO_BINARY;
const char* const KelvoTbgen = KELVO_TBGEN;
const char* const TestData = TEST_DATA;
const char* const SourceFolder = SOURCE_FOLDER;
