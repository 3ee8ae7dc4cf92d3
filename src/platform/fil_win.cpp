#include <process.h>
#include <windows.h>

#include "platform/fil.hpp"

namespace korval::platform {

namespace {
unsigned __stdcall executer(void* p) {
  (*static_cast<const std::function<void()>*>(p))();
  return 0;
}
}  // namespace

bool executerAvecPile(std::size_t octetsPile, const std::function<void()>& travail) {
  // _beginthreadex rather than CreateThread: the C runtime sets up its per-thread data for the work it runs.
  const auto fil =
      _beginthreadex(nullptr, static_cast<unsigned>(octetsPile), &executer,
                     const_cast<std::function<void()>*>(&travail), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (fil == 0) return false;
  const auto poignee = reinterpret_cast<HANDLE>(fil);
  WaitForSingleObject(poignee, INFINITE);
  CloseHandle(poignee);
  return true;
}

}  // namespace korval::platform
