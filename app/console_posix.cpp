// Linux: the program's words go to its standard output and error as they are.
#include "app/console.h"

namespace tamoril {

void OpenConsole() {}

int CloseConsole(int status) { return status; }

}  // namespace tamoril
