#pragma once
// A collaborator's change, in the two forms the server meets it: the body of POST /api/wifi/mutate as it arrives,
// and the entry of the queue the principal has not pulled yet (memory, the queue journal, the pull). Each is read
// from JSON once; the handler, the replay and the pull work on the fields.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace korval::collab {

// The request body, read as loosely as the rest of the protocol (absent or mistyped: neutral); the handler decides
// what it accepts, in its own order, so that each refusal keeps its message. The record is not copied out of the
// body: it is read in place, and copied once, when it is stored.
struct DemandeMutation {
  std::string type;  // "upsert" or "delete"; anything else is refused
  std::string table;
  std::string op_uuid;
  std::string id;                             // delete: the record to remove
  const nlohmann::json* record = nullptr;     // upsert: the record sent, when it is an object, inside `corps`
  std::optional<std::uint64_t> base_version;  // the version the collaborator edited, when given
  bool force = false;                         // the collaborator chose its version over the server's
};
// Valid while `corps` is.
DemandeMutation lireDemandeMutation(const nlohmann::json& corps);

// One accepted change, as queued.
struct Mutation {
  enum class Type { Upsert, Suppression };
  Type type = Type::Upsert;
  std::string op_uuid;
  std::string table;
  std::string id;  // the record's (for an upsert, the same as record's "id")
  std::string utilisateur;
  nlohmann::json record;  // upsert: the record as stored; delete: null
  bool operator==(const Mutation&) const = default;
};

// Only what the mutation handler itself queues: an upsert with its record (non-empty id, a version from 1 to what
// the interface can hold, the entry's op_uuid) or a delete with its id, both with a module table, an op_uuid and
// the author. Anything else (a journal line edited or cut) is refused.
std::optional<Mutation> lireMutation(const nlohmann::json& entree);
// The entry as the principal pulls it and as the journal keeps it.
nlohmann::json ecrireMutation(const Mutation& m);
// compact(ecrireMutation(m)), byte for byte, without copying the record into a second tree first: the journal line
// of every accepted change.
std::string texteMutation(const Mutation& m);

}  // namespace korval::collab
