-- POST /api/wifi/mutate: upserts with a fresh op_uuid each, spread over 2,000 records, no base version.
local jeton = os.getenv("KORVAL_JETON")
local compteur = 0

local tables = {"evenements_devis", "menus_production_cuisine", "stock_ingredients_materiel",
  "service_salle_livraisons", "caisse_encaissements_depenses"}
local suivant = 0
function setup(thread)
  thread:set("fil", suivant)
  suivant = suivant + 1
end
function request()
  compteur = compteur + 1
  local id = string.format("00000000-0000-4000-8000-%012d", 100000000000 + (compteur * 7 + fil) % 2000)
  local corps = string.format(
    '{"op_uuid":"bench-%d-%d-%d","type":"upsert","table":"%s","record":{"id":"%s","client":"Client modifie","montant_total":%d}}',
    fil, compteur, os.time(), tables[1 + compteur % 5], id, compteur)
  return wrk.format("POST", "/api/wifi/mutate",
    {["Authorization"] = "Bearer " .. jeton, ["Content-Type"] = "application/json", ["Connection"] = "close"}, corps)
end
local refus = 0
function response(status, headers, body)
  if status ~= 200 then refus = refus + 1 end
end
