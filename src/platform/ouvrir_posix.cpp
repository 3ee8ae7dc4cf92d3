#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/ouvrir.hpp"

extern char** environ;

namespace korval::platform {

namespace {
// posix_spawn's attribute and file-action objects must be destroyed on every path.
struct Attributs {
  posix_spawnattr_t a;
  bool pret = posix_spawnattr_init(&a) == 0;
  ~Attributs() {
    if (pret) posix_spawnattr_destroy(&a);
  }
};
struct Actions {
  posix_spawn_file_actions_t f;
  bool pret = posix_spawn_file_actions_init(&f) == 0;
  ~Actions() {
    if (pret) posix_spawn_file_actions_destroy(&f);
  }
};
}  // namespace

std::optional<std::string> ouvrirAvecProgramme(const std::string& programme, const std::string& cible) {
  Attributs attributs;
  Actions actions;
  if (!attributs.pret || !actions.pret) return std::string(std::strerror(ENOMEM));

  // The opened program may outlive us (a PDF viewer, a browser): give it its own session, default signal
  // dispositions (we ignore SIGPIPE for the servers) and an empty mask, and no inherited descriptor — our
  // listening sockets and the headless stdout pipe must not stay open in it.
  sigset_t vide, defauts;
  sigemptyset(&vide);
  sigemptyset(&defauts);
  sigaddset(&defauts, SIGPIPE);
  sigaddset(&defauts, SIGCHLD);
  posix_spawnattr_setsigmask(&attributs.a, &vide);
  posix_spawnattr_setsigdefault(&attributs.a, &defauts);
  posix_spawnattr_setflags(&attributs.a, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_addopen(&actions.f, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions.f, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.f, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions.f, 3);
#endif

  std::vector<char*> argv = {const_cast<char*>(programme.c_str()), const_cast<char*>(cible.c_str()), nullptr};
  pid_t pid = -1;
  const int erreur = posix_spawnp(&pid, programme.c_str(), &actions.f, &attributs.a, argv.data(), environ);
  if (erreur != 0) return std::string(std::strerror(erreur));

  // Nobody waits for the opener, but someone must collect its exit status.
  try {
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (...) {
    // Out of threads: the program is running all the same; only its exit status stays uncollected.
  }
  return std::nullopt;
}

std::optional<std::string> ouvrirAvecProgrammeParDefaut(const std::string& cible) {
  return ouvrirAvecProgramme("xdg-open", cible);
}

}  // namespace korval::platform
