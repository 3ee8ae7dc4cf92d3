#pragma once
// Group commit of the queue journal. A collaborator told "accepted" must find the change again after a power cut,
// so its line must be on stable storage before the answer leaves; a flush costs milliseconds, so every request
// that arrives while one flush runs waits for the next one, which covers them all, instead of paying its own.
// Lines are noted with the server's lock held (their order is the journal's); the waiting happens after the lock
// is let go, so a flush never holds up the other phones' work on the state.
//
// A failed flush loses its whole batch, and every line noted after it too: once a flush has failed, the system may
// already have dropped those bytes while a later flush succeeds, so nothing written since can be trusted until the
// journal is written again whole from memory (reprendre).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "collab/verrouille.hpp"

namespace korval::collab {

class VidageGroupe {
 public:
  enum class Sort { EnAttente, Ecrit, Perdu };

  // After bytes went into `fichier` (an appended line, or the whole file replaced when `remplace`): the ticket to
  // wait for. A replaced or newly created file also needs its folder flushed, for its name to survive.
  std::uint64_t noter(const std::filesystem::path& fichier, bool remplace);
  // Returns once the flush covering `ticket` is done (0: nothing to wait for): true when the line is on disk.
  bool attendre(std::uint64_t ticket);
  // What became of a ticket, without waiting.
  Sort sort(std::uint64_t ticket);
  // The journal was just replaced and flushed whole, without the lost lines: tickets noted from now on are judged
  // by their own flushes again.
  void reprendre();
  // The last failed flush said the disk was full (rather than failing).
  bool perteParDisquePlein();

 private:
  struct Suivi {
    std::uint64_t note = 0;
    std::uint64_t vide = 0;  // flushes done (well or not) up to this ticket
    std::uint64_t pris = 0;  // the last flush started covered the tickets up to this one
    bool enCours = false;
    std::uint64_t perduDepuis = 0;  // 0: no flush failed since the last reprise
    bool pertePleine = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pertesCloses;  // earlier lost tickets, first and last
    std::set<std::filesystem::path> fichiers;
    std::set<std::filesystem::path> dossiers;
    std::set<std::filesystem::path> dossiersConnus;  // folders already flushed since this process opened them
  };
  static Sort sortDe(const Suivi& s, std::uint64_t ticket);
  Protege<Suivi> suivi_;
  std::condition_variable cv_;
};

}  // namespace korval::collab
