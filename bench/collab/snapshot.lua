-- GET /api/wifi/snapshot with the bench session, one request per connection (like the phones).
local jeton = os.getenv("KORVAL_JETON") or ""
wrk.method = "GET"
wrk.headers["Connection"] = "close"
if jeton ~= "" then wrk.headers["Authorization"] = "Bearer " .. jeton end
