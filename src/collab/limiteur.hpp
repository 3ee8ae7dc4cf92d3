#pragma once
// Throttle of online guessing. An account is guarded by six digits and an invitation by a six-digit code, and anyone
// on the Wi-Fi may try, from as many addresses as the network hands out.
//
// Two guards, each for what the other cannot see:
// - per client (sign-in: one address and one account; code checks: one address): after 5 consecutive failures that
//   client is held off for 60 s, the delay doubling at each further failure up to an hour. The real user on another
//   device is never locked out by it. A success clears the client's sign-in count; 15 minutes without a failure
//   forget it.
// - per account, whatever the address: at most 100 failed sign-ins in any hour. Beyond it the account cannot sign in
//   over the Wi-Fi until the oldest of those failures is an hour old; sessions already open and the owner's own
//   sign-in on the principal are not affected.
//
// Every record lives in a registry with a hard cap that drops the least recently touched key when full: the state
// lock is held while it is consulted, so one failure costs a few map operations, never a walk over every address.
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace korval::collab {

// At most `plafond` keys; touching a key makes it the most recent one, and a new key beyond the cap pushes the least
// recent one out. Least recently touched rather than soonest to expire: every record here is forgotten a fixed time
// after its last touch, so the two orders agree, and this one needs no clock to stay sorted.
template <class T>
class RegistreBorne {
 public:
  explicit RegistreBorne(std::size_t plafond) : plafond_(plafond < 1 ? 1 : plafond) {}
  // The index points into the list: a copy rebuilds its own. A move keeps the list's nodes, so the index holds.
  RegistreBorne(const RegistreBorne& o) : plafond_(o.plafond_), ordre_(o.ordre_) { indexer(); }
  RegistreBorne& operator=(const RegistreBorne& o) {
    if (this != &o) {
      plafond_ = o.plafond_;
      ordre_ = o.ordre_;
      indexer();
    }
    return *this;
  }
  RegistreBorne(RegistreBorne&&) noexcept = default;
  RegistreBorne& operator=(RegistreBorne&&) noexcept = default;

  const T* trouver(const std::string& cle) const {
    const auto it = index_.find(cle);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  // The key's record (a fresh one when absent), now the most recent.
  T& toucher(const std::string& cle) {
    if (const auto it = index_.find(cle); it != index_.end()) {
      ordre_.splice(ordre_.begin(), ordre_, it->second);
      return it->second->second;
    }
    if (ordre_.size() >= plafond_) {
      index_.erase(ordre_.back().first);
      ordre_.pop_back();
    }
    ordre_.emplace_front(cle, T{});
    index_.emplace(cle, ordre_.begin());
    return ordre_.front().second;
  }
  void retirer(const std::string& cle) {
    if (const auto it = index_.find(cle); it != index_.end()) {
      ordre_.erase(it->second);
      index_.erase(it);
    }
  }
  std::size_t taille() const { return ordre_.size(); }
  std::size_t plafond() const { return plafond_; }

 private:
  void indexer() {
    index_.clear();
    for (auto it = ordre_.begin(); it != ordre_.end(); ++it) index_.emplace(it->first, it);
  }

  using Liste = std::list<std::pair<std::string, T>>;
  std::size_t plafond_;
  Liste ordre_;  // most recent first
  std::unordered_map<std::string, typename Liste::iterator> index_;
};

// Failed attempts from one client, for the hold-off.
struct Tentatives {
  int echecsConsecutifs = 0;
  std::int64_t dernierEchecMs = 0;
  std::int64_t bloqueJusquaMs = 0;
};

inline constexpr int kEchecsTolere = 5;
inline constexpr std::int64_t kBlocageInitialMs = 60'000;
inline constexpr std::int64_t kBlocageMaxMs = 3'600'000;
inline constexpr std::int64_t kOubliMs = 900'000;
inline constexpr std::size_t kClientsSuivis = 4096;

using Tentes = RegistreBorne<Tentatives>;

// Whole seconds left (rounded up) while this client is held off.
std::optional<std::int64_t> secondesDeBlocage(const Tentes& tentes, const std::string& client, std::int64_t maintenant);
void noterEchec(Tentes& tentes, const std::string& client, std::int64_t maintenant);
void oublier(Tentes& tentes, const std::string& client);
std::string messageBlocage(std::int64_t secondes);

// Key of a sign-in client: its address and the lower-cased identifier it tries.
std::string clientConnexion(const std::string& adresse, const std::string& identifiant);

// A sliding window: at most `limite` events in any `dureeMs`.
struct Quota {
  std::size_t limite;
  std::int64_t dureeMs;
};
struct Fenetre {
  std::deque<std::int64_t> instants;  // oldest first, never more than the quota's limit
};
// Milliseconds before one more event fits the quota; nullopt when it fits now.
std::optional<std::int64_t> attenteQuota(const Fenetre& f, Quota q, std::int64_t maintenant);
void noterEvenement(Fenetre& f, Quota q, std::int64_t maintenant);

inline constexpr Quota kBudgetCompte{100, 3'600'000};  // failed sign-ins per account, all addresses together
inline constexpr Quota kQuotaSel{30, 60'000};          // salt requests per address
inline constexpr std::size_t kComptesSuivis = 4096;    // identifiers of existing accounts
inline constexpr std::size_t kInconnusSuivis = 1024;   // identifiers that name no account

// The per-account budget. Identifiers of existing accounts and those that name nothing are kept apart, so that
// failures spread over invented names cannot push a real account's record out; the names that match nothing are
// still counted, so that the refusal past the budget tells no one whether the account exists.
struct BudgetComptes {
  RegistreBorne<Fenetre> connus{kComptesSuivis};
  RegistreBorne<Fenetre> inconnus{kInconnusSuivis};
};
std::optional<std::int64_t> attenteBudget(const BudgetComptes& b, const std::string& identifiant, bool connu,
                                          std::int64_t maintenant);
void noterEchecCompte(BudgetComptes& b, const std::string& identifiant, bool connu, std::int64_t maintenant);

std::string messageBudgetCompte(std::int64_t ms);
std::string messageQuotaSel(std::int64_t ms);

// Everything the server counts against guessing, in the state it guards.
struct Limiteurs {
  Tentes connexion{kClientsSuivis};            // by client address and lower-cased identifier
  Tentes code{kClientsSuivis};                 // by client address
  BudgetComptes comptes;                       // by lower-cased identifier
  RegistreBorne<Fenetre> sel{kClientsSuivis};  // salt requests, by client address
};

}  // namespace korval::collab
