#include <pthread.h>

#include "platform/fil.hpp"

namespace korval::platform {

namespace {
void* executer(void* p) {
  (*static_cast<const std::function<void()>*>(p))();
  return nullptr;
}
}  // namespace

bool executerAvecPile(std::size_t octetsPile, const std::function<void()>& travail) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setstacksize(&attr, octetsPile);
  pthread_t fil;
  const int rc = pthread_create(&fil, &attr, &executer, const_cast<std::function<void()>*>(&travail));
  pthread_attr_destroy(&attr);
  if (rc != 0) return false;
  pthread_join(fil, nullptr);
  return true;
}

}  // namespace korval::platform
