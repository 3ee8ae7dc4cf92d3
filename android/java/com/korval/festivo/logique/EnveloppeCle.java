package com.korval.festivo.logique;

import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.util.Arrays;
import javax.crypto.Cipher;
import javax.crypto.SecretKey;
import javax.crypto.spec.GCMParameterSpec;

/**
 * The backup key and its salt, wrapped by a key that never leaves the platform keystore: AES-GCM with the IV the
 * cipher draws, over key ‖ salt, bound to its purpose by the associated data. Stored privately as
 * "KSA1" ‖ IV length (one byte) ‖ IV ‖ ciphertext with its 16-byte tag. Any change to those bytes, or another
 * wrapping key, opens nothing.
 */
public final class EnveloppeCle {
  private EnveloppeCle() {}

  public static final String TRANSFORMATION = "AES/GCM/NoPadding";
  static final byte[] MAGIE = {'K', 'S', 'A', '1'};
  static final byte[] USAGE = "korval-sauvegarde-auto".getBytes(StandardCharsets.US_ASCII);
  static final int BITS_ETIQUETTE = 128;
  public static final String ILLISIBLE = "Clé de sauvegarde illisible.";

  /** Checked before anything is replaced: a bad call must not cost the key already kept. */
  public static void verifier(byte[] cle, byte[] sel) {
    if (cle == null || sel == null || cle.length != ReglesSauvegardesAuto.OCTETS_CLE
        || sel.length != ReglesSauvegardesAuto.OCTETS_SEL) {
      throw new IllegalArgumentException("Clé de sauvegarde invalide.");
    }
  }

  public static byte[] sceller(SecretKey emballage, byte[] cle, byte[] sel) throws GeneralSecurityException {
    verifier(cle, sel);
    byte[] clair = new byte[cle.length + sel.length];
    System.arraycopy(cle, 0, clair, 0, cle.length);
    System.arraycopy(sel, 0, clair, cle.length, sel.length);
    try {
      // The keystore draws the IV itself (it refuses one given by the caller): a fresh one at every wrapping.
      Cipher c = Cipher.getInstance(TRANSFORMATION);
      c.init(Cipher.ENCRYPT_MODE, emballage);
      c.updateAAD(USAGE);
      byte[] chiffre = c.doFinal(clair);
      byte[] iv = c.getIV();
      if (iv == null || iv.length == 0 || iv.length > 255) throw new GeneralSecurityException("IV absent");
      byte[] r = new byte[MAGIE.length + 1 + iv.length + chiffre.length];
      System.arraycopy(MAGIE, 0, r, 0, MAGIE.length);
      r[MAGIE.length] = (byte) iv.length;
      System.arraycopy(iv, 0, r, MAGIE.length + 1, iv.length);
      System.arraycopy(chiffre, 0, r, MAGIE.length + 1 + iv.length, chiffre.length);
      return r;
    } finally {
      Arrays.fill(clair, (byte) 0);
    }
  }

  /** {key, salt}; IllegalStateException with ILLISIBLE for anything that is not a wrapping by this key. */
  public static byte[][] ouvrir(SecretKey emballage, byte[] scelle) {
    int entete = MAGIE.length + 1;
    if (scelle == null || scelle.length < entete || !Arrays.equals(Arrays.copyOf(scelle, MAGIE.length), MAGIE)) {
      throw new IllegalStateException(ILLISIBLE);
    }
    int longueurIv = scelle[MAGIE.length] & 0xff;
    int attendu = ReglesSauvegardesAuto.OCTETS_CLE + ReglesSauvegardesAuto.OCTETS_SEL + BITS_ETIQUETTE / 8;
    if (longueurIv == 0 || scelle.length != entete + longueurIv + attendu) throw new IllegalStateException(ILLISIBLE);
    byte[] clair = null;
    try {
      Cipher c = Cipher.getInstance(TRANSFORMATION);
      c.init(Cipher.DECRYPT_MODE, emballage,
          new GCMParameterSpec(BITS_ETIQUETTE, Arrays.copyOfRange(scelle, entete, entete + longueurIv)));
      c.updateAAD(USAGE);
      clair = c.doFinal(scelle, entete + longueurIv, attendu);
      return new byte[][] {Arrays.copyOf(clair, ReglesSauvegardesAuto.OCTETS_CLE),
                           Arrays.copyOfRange(clair, ReglesSauvegardesAuto.OCTETS_CLE, clair.length)};
    } catch (GeneralSecurityException e) {
      throw new IllegalStateException(ILLISIBLE);
    } finally {
      if (clair != null) Arrays.fill(clair, (byte) 0);
    }
  }
}
