package com.korval.festivo.logique;

/**
 * File and folder names for what the plug-in writes: the same rule as the desktop host's saving, so a document
 * keeps its name from one device to the other. Letters, digits, space, underscore, hyphen and dot stay; any other
 * character becomes one underscore; spaces and dots at the ends go; a name with ".." or nothing left takes the
 * default; a long name is cut to 200 characters keeping a short extension.
 */
public final class NomsFichiers {
  private NomsFichiers() {}

  public static final String DOSSIER_PAR_DEFAUT = "KORVAL";
  public static final String FICHIER_PAR_DEFAUT = "document-korval.pdf";
  static final int LONGUEUR_MAX = 200;

  public static String dossier(String nom) {
    return assainir(nom, DOSSIER_PAR_DEFAUT);
  }

  public static String fichier(String nom) {
    return assainir(nom, FICHIER_PAR_DEFAUT);
  }

  static String assainir(String nom, String parDefaut) {
    if (nom == null) return parDefaut;
    StringBuilder sb = new StringBuilder(nom.length());
    for (int i = 0; i < nom.length(); ) {
      int c = nom.codePointAt(i);
      i += Character.charCount(c);
      boolean permis = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' '
          || c == '_' || c == '-' || c == '.';
      sb.append(permis ? (char) c : '_');
    }
    String sain = rogner(sb.toString());
    if (sain.isEmpty() || sain.contains("..")) return parDefaut;
    if (sain.length() > LONGUEUR_MAX) {
      int point = sain.lastIndexOf('.');
      String extension = point >= 0 && sain.length() - point <= 16 ? sain.substring(point) : "";
      sain = rogner(sain.substring(0, LONGUEUR_MAX - extension.length()));
      sain = sain.isEmpty() ? "" : sain + extension;
    }
    return sain.isEmpty() ? parDefaut : sain;
  }

  // Spaces and dots at both ends, until neither is left.
  private static String rogner(String s) {
    int debut = 0;
    int fin = s.length();
    while (debut < fin && (s.charAt(debut) == ' ' || s.charAt(debut) == '.')) debut++;
    while (fin > debut && (s.charAt(fin - 1) == ' ' || s.charAt(fin - 1) == '.')) fin--;
    return s.substring(debut, fin);
  }

  /** The media type to record with the file: the one given, else one read from the extension. */
  public static String typeMedia(String donne, String nomFichier) {
    if (donne != null && donne.matches("[A-Za-z0-9.+-]+/[A-Za-z0-9.+-]+")) return donne;
    String n = nomFichier == null ? "" : nomFichier.toLowerCase(java.util.Locale.ROOT);
    if (n.endsWith(".pdf")) return "application/pdf";
    if (n.endsWith(".json")) return "application/json";
    if (n.endsWith(".csv")) return "text/csv";
    if (n.endsWith(".txt")) return "text/plain";
    if (n.endsWith(".png")) return "image/png";
    if (n.endsWith(".jpg") || n.endsWith(".jpeg")) return "image/jpeg";
    if (n.endsWith(".html") || n.endsWith(".htm")) return "text/html";
    return "application/octet-stream";
  }

  /** The path shown to the person for a file saved under Documents (the shared folder every file manager shows). */
  public static String cheminAffiche(String racineDocuments, String dossier, String fichier) {
    String racine = racineDocuments.endsWith("/") ? racineDocuments.substring(0, racineDocuments.length() - 1)
                                                  : racineDocuments;
    return racine + "/" + dossier + "/" + fichier;
  }
}
