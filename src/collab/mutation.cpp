/*
 * Converts a collaborator's change between JSON and the two structs. lireDemandeMutation reads a
 * request body loosely and leaves every check to its caller. lireMutation reads a queued entry
 * strictly and rejects anything that does not match what gets queued. ecrireMutation builds the
 * entry as a tree. texteMutation writes the same entry as text, without copying the record into a
 * second tree.
 */
#include "collab/mutation.hpp"

#include <algorithm>

#include "collab/json_outils.hpp"
#include "collab/synchronisation.hpp"

namespace korval::collab {

namespace {
constexpr std::string_view kUpsert = "upsert";
constexpr std::string_view kSuppression = "delete";

bool tableModule(std::string_view table) {
  return std::find(kTablesModules.begin(), kTablesModules.end(), table) != kTablesModules.end();
}

std::string_view nomType(Mutation::Type t) { return t == Mutation::Type::Upsert ? kUpsert : kSuppression; }
}  // namespace

DemandeMutation lireDemandeMutation(const json& corps) {
  DemandeMutation d;
  d.type = texteDe(corps, "type");
  d.table = texteDe(corps, "table");
  d.op_uuid = texteDe(corps, "op_uuid");
  d.id = texteDe(corps, "id");
  // The pointer aims into corps, and is set only when "record" is an object, so a string or array
  // record reads as absent.
  if (const json* r = membre(corps, "record"); r && r->is_object()) d.record = r;
  d.base_version = entierNonNegatif(corps, "base_version");
  d.force = estVrai(corps, "force");
  return d;
}

std::optional<Mutation> lireMutation(const json& e) {
  Mutation m;
  m.op_uuid = texteDe(e, "op_uuid");
  m.table = texteDe(e, "table");
  // The table must appear in kTablesModules, and this is checked before the author and type.
  if (m.op_uuid.empty() || !tableModule(m.table)) return std::nullopt;
  const json* u = membre(e, "utilisateur");
  if (!u || !u->is_string()) return std::nullopt;
  m.utilisateur = u->get<std::string>();
  const std::string type = texteDe(e, "type");
  // A delete needs only a non-empty id; any record in the entry is ignored.
  if (type == kSuppression) {
    m.type = Mutation::Type::Suppression;
    m.id = texteDe(e, "id");
    if (m.id.empty()) return std::nullopt;
    return m;
  }
  if (type != kUpsert) return std::nullopt;
  const json* record = membre(e, "record");
  if (!record || !record->is_object()) return std::nullopt;
  m.id = texteDe(*record, "id");
  if (m.id.empty()) return std::nullopt;
  const auto version = entierNonNegatif(*record, "version_enregistrement");
  // The record's own op_uuid must equal the entry's: a record carrying "b" inside an entry with
  // op_uuid "a" is refused, as is version 0.
  if (!version || *version < 1 || *version > kEntierSurMax || texteDe(*record, "op_uuid") != m.op_uuid)
    return std::nullopt;
  m.type = Mutation::Type::Upsert;
  m.record = *record;
  return m;
}

json ecrireMutation(const Mutation& m) {
  json e = {{"op_uuid", m.op_uuid}, {"type", nomType(m.type)}, {"table", m.table}, {"utilisateur", m.utilisateur}};
  if (m.type == Mutation::Type::Upsert)
    e["record"] = m.record;
  else
    e["id"] = m.id;
  return e;
}

std::string texteMutation(const Mutation& m) {
  // Members in the order the JSON tree writes them (by name): id or nothing, op_uuid, record or nothing, table,
  // type, utilisateur.
  const bool upsert = m.type == Mutation::Type::Upsert;
  std::string s = "{";
  // A delete carries its id at the top level; an upsert's id stays inside its record.
  if (!upsert) s += R"("id":)" + compact(json(m.id)) + ',';
  s += R"("op_uuid":)" + compact(json(m.op_uuid)) + ',';
  if (upsert) s += R"("record":)" + compact(m.record) + ',';
  // The type is written unescaped because nomType only ever yields "upsert" or "delete".
  s += R"("table":)" + compact(json(m.table)) + R"(,"type":")" + std::string(nomType(m.type)) + R"(","utilisateur":)" +
       compact(json(m.utilisateur)) + '}';
  return s;
}

}  // namespace korval::collab
