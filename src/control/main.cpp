// The kelvo program: start up, then serve commands until "quit".
#include "control/engine.h"

int main() {
    StartUp();
    MainLoop();
    return 0;
}
