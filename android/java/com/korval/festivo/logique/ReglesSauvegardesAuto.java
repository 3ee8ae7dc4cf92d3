package com.korval.festivo.logique;

import java.util.List;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * Automatic backups as this device keeps them: the page decides when to back up and which files rotation drops;
 * the plug-in only writes, lists, reads and removes files whose name can be nothing but one of this feature's,
 * in the Sauvegardes folder under the application's documents folder. The name rule is the desktop host's, byte for
 * byte, so a folder copied from one device to the other is read the same.
 */
public final class ReglesSauvegardesAuto {
  private ReglesSauvegardesAuto() {}

  public static final String DOSSIER = "Sauvegardes";
  public static final int OCTETS_CLE = 32;
  public static final int OCTETS_SEL = 16;
  /** The largest backup the page can write (its one Base64 text), so the largest one worth reading back. */
  public static final long OCTETS_MAX_LECTURE = 384L * 1024 * 1024;

  private static final String DEBUT = "fsv-sauvegarde-";
  private static final String FIN = ".korval.json";

  /** "fsv-sauvegarde-<1 to 15 digits>-auto.korval.json" or "…-securite.korval.json", and nothing else. */
  public static boolean nomAccepte(String nom) {
    if (nom == null || !nom.startsWith(DEBUT) || !nom.endsWith(FIN)) return false;
    if (nom.length() < DEBUT.length() + FIN.length()) return false;
    String milieu = nom.substring(DEBUT.length(), nom.length() - FIN.length());
    int chiffres = 0;
    while (chiffres < milieu.length() && milieu.charAt(chiffres) >= '0' && milieu.charAt(chiffres) <= '9') chiffres++;
    if (chiffres == 0 || chiffres > 15) return false;
    String reste = milieu.substring(chiffres);
    return reste.equals("-auto") || reste.equals("-securite");
  }

  /** The page's name, or the refusal the desktop gives. */
  public static String nomExige(String nom) {
    if (!nomAccepte(nom)) throw new IllegalArgumentException("Nom de sauvegarde refusé : " + nom);
    return nom;
  }

  /**
   * The page names the main folder "" and a second folder by its path. A phone reaches a USB key or a memory card
   * only through the system's own folder picker, never by a typed path: the second folder is refused, plainly.
   */
  public static void dossierExige(String dossier) {
    if (dossier != null && !dossier.isEmpty()) {
      throw new IllegalArgumentException("Second dossier indisponible sur Android : " + dossier);
    }
  }

  /** The folder under Documents (or under the application's own Documents on Android 9 and older). */
  public static String sousDossier(String dossierApplication) {
    return NomsFichiers.dossier(dossierApplication) + "/" + DOSSIER;
  }

  /** MediaStore's relative path of that folder, with its final slash as MediaStore stores it. */
  public static String cheminRelatif(String documents, String dossierApplication) {
    return documents + "/" + sousDossier(dossierApplication) + "/";
  }

  /**
   * The name a file bears while it is written, then renamed to its own: never one of this feature's names, so a
   * write cut short is never listed, read or restored; same extension, so MediaStore keeps the name as given.
   */
  public static String nomEnCours(String nom) {
    return "en-cours-" + nomExige(nom);
  }

  /** Our files are ASCII JSON: anything else is not one of ours and could not cross the bridge as text. */
  public static boolean asciiSeulement(byte[] octets) {
    for (byte b : octets) if (b < 0) return false;
    return true;
  }

  /** The listing answer, {"files":[{"name","bytes"}]}: only this feature's names, whatever the folder holds. */
  public static JSONObject liste(List<String> noms, List<Long> tailles) throws JSONException {
    JSONArray fichiers = new JSONArray();
    for (int i = 0; i < noms.size(); i++) {
      if (!nomAccepte(noms.get(i))) continue;
      fichiers.put(new JSONObject().put("name", noms.get(i)).put("bytes", tailles.get(i)));
    }
    return new JSONObject().put("files", fichiers);
  }

  /** The kept key's answer, {"key","salt"} in Base64, or {} when none is kept. */
  public static JSONObject cle(byte[][] cleEtSel) throws JSONException {
    JSONObject r = new JSONObject();
    if (cleEtSel == null) return r;
    return r.put("key", Base64Souple.encoder(cleEtSel[0])).put("salt", Base64Souple.encoder(cleEtSel[1]));
  }
}
