#pragma once
// The Windows executable is a GUI program: started from a console it has no standard streams of its own, so the
// headless address line and the start-up errors would go nowhere. Called first thing in main.
namespace korval::platform {

// Windows: when standard output and error lead nowhere, use the console of the parent process if there is one.
// POSIX: nothing to do.
void rattacherConsole();

}  // namespace korval::platform
