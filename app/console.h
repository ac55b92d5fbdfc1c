// Where what the program says reaches the player. On Linux that is simply
// standard output and standard error. A Windows GUI program has no console of
// its own: started from cmd or PowerShell it writes to that console, started
// from Explorer it shows an error (or the text --help and --version print) in
// one message box when it ends. The exit status is the same everywhere.
#pragma once

namespace tamoril {

// Call first thing in main, before anything is reported.
void OpenConsole();

// Call with the program's exit status when it ends; returns that status.
int CloseConsole(int status);

}  // namespace tamoril
