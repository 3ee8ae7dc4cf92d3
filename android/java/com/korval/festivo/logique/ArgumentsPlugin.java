package com.korval.festivo.logique;

import org.json.JSONObject;

/** Reading the page's arguments: each operation's fields, with the checks that keep a bad call from going far. */
public final class ArgumentsPlugin {
  private ArgumentsPlugin() {}

  /** The click-to-chat prefix the desktop host also insists on: the only address handed to another application. */
  public static final String PREFIXE_WHATSAPP = "https://wa.me/";

  public static final int LARGEUR_RENDU_DEFAUT = 1240;
  static final int LARGEUR_RENDU_MIN = 64;
  static final int LARGEUR_RENDU_MAX = 4096;

  public static String texte(JSONObject a, String nom) {
    Object v = a == null ? null : a.opt(nom);
    if (!(v instanceof String)) throw new IllegalArgumentException("Argument " + nom + " manquant ou invalide.");
    return (String) v;
  }

  public static String texteOu(JSONObject a, String nom, String defaut) {
    Object v = a == null ? null : a.opt(nom);
    return v instanceof String && !((String) v).isEmpty() ? (String) v : defaut;
  }

  public static boolean booleen(JSONObject a, String nom) {
    return a != null && a.optBoolean(nom, false);
  }

  public static boolean paysage(JSONObject a) {
    return "landscape".equals(texteOu(a, "orientation", "portrait"));
  }

  /** Page width in pixels for the PDF renderer: the asked width, kept within what a phone can hold in memory. */
  public static int largeurRendu(JSONObject a) {
    Object v = a == null ? null : a.opt("maxWidth");
    if (!(v instanceof Number)) return LARGEUR_RENDU_DEFAUT;
    double d = ((Number) v).doubleValue();
    if (Double.isNaN(d)) return LARGEUR_RENDU_DEFAUT;
    return (int) Math.max(LARGEUR_RENDU_MIN, Math.min(LARGEUR_RENDU_MAX, Math.round(d)));
  }

  /** Byte for byte, as on the desktop: no case folding, no parsing that a crafted address could fool. */
  public static boolean adresseAutorisee(String url) {
    return url != null && url.startsWith(PREFIXE_WHATSAPP) && url.length() > PREFIXE_WHATSAPP.length()
        && url.indexOf('\n') < 0 && url.indexOf('\r') < 0;
  }

  /** Whether an address is inside the window's own origin (followed by "/" or nothing). */
  public static boolean dansOrigine(String url, String origine) {
    if (url == null || !url.startsWith(origine)) return false;
    return url.length() == origine.length() || url.charAt(origine.length()) == '/';
  }
}
