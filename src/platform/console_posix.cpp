#include "platform/console.hpp"

namespace korval::platform {

void rattacherConsole() {}

}  // namespace korval::platform
