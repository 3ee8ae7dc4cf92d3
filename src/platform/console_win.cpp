#include <windows.h>

#include <cstdio>

#include "platform/console.hpp"

namespace korval::platform {

void rattacherConsole() {
  // Handles inherited from a pipe or a file (a test, a script) are kept as they are.
  if (GetStdHandle(STD_OUTPUT_HANDLE) && GetStdHandle(STD_ERROR_HANDLE)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from the desktop: nobody to talk to
  if (!GetStdHandle(STD_OUTPUT_HANDLE)) (void)std::freopen("CONOUT$", "w", stdout);
  if (!GetStdHandle(STD_ERROR_HANDLE)) (void)std::freopen("CONOUT$", "w", stderr);
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace korval::platform
