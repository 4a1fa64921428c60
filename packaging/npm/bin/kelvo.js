#!/usr/bin/env node
// "kelvo" is the console engine on standard input and output, with its files in the working folder, and
// "kelvo bench" the search bench: the engine's own loader runs main with these arguments.
require('../kelvo.js');
