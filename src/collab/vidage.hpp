#pragma once
// Group commit of the queue journal. A collaborator told "accepted" must find the change again after a power cut,
// so its line must be on stable storage before the answer leaves; a flush costs milliseconds, so every request
// that arrives while one flush runs waits for the next one, which covers them all, instead of paying its own.
// Lines are noted with the server's lock held (their order is the journal's); the waiting happens after the lock
// is let go, so a flush never holds up the other phones' work on the state.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <set>

#include "collab/verrouille.hpp"

namespace korval::collab {

class VidageGroupe {
 public:
  // After bytes went into `fichier` (an appended line, or the whole file replaced when `remplace`): the ticket to
  // wait for. A replaced or newly created file also needs its folder flushed, for its name to survive.
  std::uint64_t noter(const std::filesystem::path& fichier, bool remplace);
  // Returns once everything noted up to `ticket` was flushed (0: nothing to wait for). A failed flush is not
  // retried for those waiting: the server keeps working from memory, as when the append itself fails.
  void attendre(std::uint64_t ticket);

 private:
  struct Suivi {
    std::uint64_t note = 0;
    std::uint64_t vide = 0;
    bool enCours = false;
    std::set<std::filesystem::path> fichiers;
    std::set<std::filesystem::path> dossiers;
    std::set<std::filesystem::path> dossiersConnus;  // folders already flushed since this process opened them
  };
  Protege<Suivi> suivi_;
  std::condition_variable cv_;
};

}  // namespace korval::collab
