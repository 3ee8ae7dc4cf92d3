#pragma once
// Who may come in, as the server holds it: the owner's accounts and invitations, read once from each publication,
// and the sessions the server opens, read once from the state file. Handlers work on these fields; JSON is met only
// where a publication or the state file is read and where an answer or the state file is written.
//
// The reading follows the loose JSON it replaces: a member that is absent or of another type reads as the neutral
// value ("", false, 0, or nothing for an optional), never as an error.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace korval::collab {

// An account as the owner publishes it. The server reads a few fields and sets the credential at a first access;
// everything else the interface keeps on an account goes back to the collaborator's copy untouched, so it is kept
// as it came (`reste`). Each known field remembers whether it was there, so that what goes back has the members the
// owner sent and no others. A known member of another type stays in `reste`, as it came, and reads as absent; a
// value the server sets replaces it.
struct Compte {
  std::optional<std::string> id;
  std::optional<std::string> identifiant;
  std::optional<std::string> nom_complet;
  std::optional<std::string> role;
  std::optional<bool> actif;
  std::optional<bool> premier_acces;
  std::optional<std::string> sel_hex;
  std::optional<std::string> pin_hash_hex;
  std::optional<std::string> mot_de_passe_hash_hex;
  nlohmann::json reste = nlohmann::json::object();  // every other member, untouched

  bool estActif() const { return actif.value_or(false); }
  bool enPremierAcces() const { return premier_acces.value_or(false); }
  bool aMotDePasse() const { return !mot_de_passe_hash_hex.value_or("").empty(); }
  bool operator==(const Compte&) const = default;
};

// One published entry; an entry that is not an object holds nothing the server can use and is left out.
std::optional<Compte> lireCompte(nlohmann::json entree);
std::vector<Compte> lireComptes(nlohmann::json liste);
// The account as published, with what the server set since.
nlohmann::json ecrireCompte(const Compte& compte);
// The same without its salt and derivations: what the collaborator receives of its own account.
nlohmann::json vueCompte(const Compte& compte);

// An invitation as the owner publishes it. It never leaves the server again (only its consumed status does, through
// the pull), so only the fields the code check reads are kept.
struct Invitation {
  std::string code;
  std::string statut;
  std::string collaborateur_id;
  std::string identifiant;
  std::optional<std::uint64_t> expire_le_ms;
  bool operator==(const Invitation&) const = default;
};

std::optional<Invitation> lireInvitation(const nlohmann::json& entree);
std::vector<Invitation> lireInvitations(const nlohmann::json& liste);

// A collaborator's session. Made by the server at sign-in, written to the state file and listed to the owner with
// exactly these members; times in milliseconds since the epoch.
struct Session {
  std::string token;
  std::string compte_id;
  std::string identifiant;
  std::string nom_complet;
  std::string role;
  std::string device_label;
  std::uint64_t cree_le_ms = 0;
  std::uint64_t derniere_activite_ms = 0;
  std::uint64_t expire_le_ms = 0;
  bool revoquee = false;
  bool operator==(const Session&) const = default;
};

// From the state file: a member absent or of another type reads as neutral (an activity of 0 is long past, an
// expiry of 0 already expired), as it did when sessions were kept as JSON.
Session lireSession(const nlohmann::json& session);
nlohmann::json ecrireSession(const Session& session);

}  // namespace korval::collab
