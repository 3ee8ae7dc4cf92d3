package com.korval.festivo.logique;

/**
 * Base64 as the interface sends it: the standard or URL alphabet, padded or not, with line breaks, or a whole
 * "data:…;base64," address. Written here because java.util.Base64 only exists from Android 8 and the plug-in's
 * logic stays free of android.* so that it runs on a plain JVM.
 */
public final class Base64Souple {
  private Base64Souple() {}

  public static final String ERREUR = "contenu Base64 invalide";

  /** The bytes, or an IllegalArgumentException carrying {@link #ERREUR}. */
  public static byte[] decoder(String texte) {
    if (texte == null) throw new IllegalArgumentException(ERREUR);
    String s = texte;
    if (s.startsWith("data:")) {
      int virgule = s.indexOf(',');
      if (virgule < 0 || !s.substring(0, virgule).endsWith(";base64")) throw new IllegalArgumentException(ERREUR);
      s = s.substring(virgule + 1);
    }
    byte[] sortie = new byte[s.length() * 3 / 4 + 3];
    int n = 0;
    int accumulateur = 0;
    int bits = 0;
    boolean finVue = false;
    for (int i = 0; i < s.length(); i++) {
      char c = s.charAt(i);
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
      if (c == '=') {
        finVue = true;
        continue;
      }
      int v = valeur(c);
      if (v < 0 || finVue) throw new IllegalArgumentException(ERREUR);
      accumulateur = (accumulateur << 6) | v;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        sortie[n++] = (byte) (accumulateur >> bits);
        accumulateur &= (1 << bits) - 1;
      }
    }
    // A lone trailing character carries fewer than 8 bits: that is a cut text, not a short one.
    if (bits >= 6) throw new IllegalArgumentException(ERREUR);
    byte[] juste = new byte[n];
    System.arraycopy(sortie, 0, juste, 0, n);
    return juste;
  }

  public static String encoder(byte[] octets) {
    final String alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    StringBuilder sb = new StringBuilder((octets.length + 2) / 3 * 4);
    for (int i = 0; i < octets.length; i += 3) {
      int b0 = octets[i] & 0xff;
      int b1 = i + 1 < octets.length ? octets[i + 1] & 0xff : 0;
      int b2 = i + 2 < octets.length ? octets[i + 2] & 0xff : 0;
      sb.append(alphabet.charAt(b0 >> 2)).append(alphabet.charAt(((b0 & 3) << 4) | (b1 >> 4)));
      sb.append(i + 1 < octets.length ? alphabet.charAt(((b1 & 15) << 2) | (b2 >> 6)) : '=');
      sb.append(i + 2 < octets.length ? alphabet.charAt(b2 & 63) : '=');
    }
    return sb.toString();
  }

  private static int valeur(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  }
}
