#include "app/end_program.h"

#include <windows.h>

void endProgram() {
    PostQuitMessage(0);
}
