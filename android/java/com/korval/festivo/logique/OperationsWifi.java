package com.korval.festivo.logique;

import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * The plug-in's collaboration operations are the desktop commands under other names: same arguments, and the
 * command's answer (a JSON text) handed back in a field "json", as the interface reads it.
 */
public final class OperationsWifi {
  private OperationsWifi() {}

  private static final String[][] TABLE = {
    // operation,          command,                  arguments forwarded
    {"startWifiServer", "demarrer_serveur_wifi", "port", "snapshotJson"},
    {"stopWifiServer", "arreter_serveur_wifi"},
    {"wifiServerStatus", "etat_serveur_wifi"},
    {"updateWifiSnapshot", "maj_snapshot_wifi", "snapshotJson"},
    {"pullWifiMutations", "tirer_mutations_wifi", "confirme_jusqua"},
    {"revokeWifiSession", "revoquer_session_wifi", "token"},
  };

  private static String[] ligne(String operation) {
    for (String[] l : TABLE) if (l[0].equals(operation)) return l;
    return null;
  }

  public static boolean estOperation(String operation) {
    return ligne(operation) != null;
  }

  public static String commande(String operation) {
    String[] l = ligne(operation);
    if (l == null) throw new IllegalArgumentException("Opération " + operation + " inconnue.");
    return l[1];
  }

  /** Only the command's own arguments, as given: their types are the command table's business, as on desktop. */
  public static JSONObject arguments(String operation, JSONObject recus) throws JSONException {
    String[] l = ligne(operation);
    if (l == null) throw new IllegalArgumentException("Opération " + operation + " inconnue.");
    JSONObject args = new JSONObject();
    for (int i = 2; i < l.length; i++) {
      if (recus != null && recus.has(l[i])) args.put(l[i], recus.get(l[i]));
    }
    return args;
  }

  /** What the page receives: {"json": text} for commands that answer one, {} for those that answer nothing. */
  public static JSONObject reponse(Object resultat) throws JSONException {
    JSONObject r = new JSONObject();
    if (resultat instanceof String) r.put("json", resultat);
    return r;
  }

  /** Devices connected, read from a status or pull answer; -1 when the text tells nothing. */
  public static int nombreSessions(String json) {
    try {
      JSONArray sessions = new JSONObject(json).optJSONArray("sessions");
      return sessions == null ? -1 : sessions.length();
    } catch (JSONException e) {
      return -1;
    }
  }

  /** "actif" of a status answer. */
  public static boolean actif(String json) {
    try {
      return new JSONObject(json).optBoolean("actif", false);
    } catch (JSONException e) {
      return false;
    }
  }

  /** The notification's text while sharing is on. */
  public static String texteNotification(int appareils) {
    return "Partage local actif — " + Math.max(0, appareils) + " appareils";
  }
}
