package com.korval.festivo;

import android.content.Context;
import android.security.keystore.KeyGenParameterSpec;
import android.security.keystore.KeyProperties;
import com.korval.festivo.logique.EnveloppeCle;
import com.korval.festivo.logique.Flux;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.security.GeneralSecurityException;
import java.security.KeyStore;
import javax.crypto.KeyGenerator;
import javax.crypto.SecretKey;

/**
 * The automatic backups' key kept without the pass phrase: wrapped by an AES key made in the Android keystore
 * (never exportable, usable only by this application), the wrapped bytes in the application's private folder.
 * Backups run unattended, so the wrapping key asks for no unlocking. Each new key gets a new wrapping key: a copy
 * of an older wrapped file opens nothing once the phrase changed or the feature was switched off.
 */
final class CleSauvegarde {
  private CleSauvegarde() {}

  private static final String MAGASIN = "AndroidKeyStore";
  private static final String ALIAS = "korval-sauvegardes-auto";
  private static final String FICHIER = "sauvegarde_auto_cle.bin";

  private static File fichier(Context c) {
    return new File(c.getNoBackupFilesDir(), FICHIER);
  }

  static synchronized void retenir(Context c, byte[] cle, byte[] sel) throws IOException, GeneralSecurityException {
    EnveloppeCle.verifier(cle, sel);
    oublier(c);
    KeyGenerator g = KeyGenerator.getInstance(KeyProperties.KEY_ALGORITHM_AES, MAGASIN);
    g.init(new KeyGenParameterSpec.Builder(ALIAS, KeyProperties.PURPOSE_ENCRYPT | KeyProperties.PURPOSE_DECRYPT)
               .setBlockModes(KeyProperties.BLOCK_MODE_GCM)
               .setEncryptionPaddings(KeyProperties.ENCRYPTION_PADDING_NONE)
               .setKeySize(256)
               .build());
    byte[] scelle = EnveloppeCle.sceller(g.generateKey(), cle, sel);
    File f = fichier(c);
    File temporaire = new File(f.getParentFile(), "." + FICHIER + ".tmp");
    try (FileOutputStream out = new FileOutputStream(temporaire)) {
      out.write(scelle);
      out.getFD().sync();
    }
    if (!temporaire.renameTo(f)) {
      temporaire.delete();
      throw new IOException("Écriture fichier impossible : " + f.getPath());
    }
  }

  /** {key, salt}, or null when none is kept. */
  static synchronized byte[][] lire(Context c) throws IOException, GeneralSecurityException {
    File f = fichier(c);
    if (!f.isFile()) return null;
    byte[] scelle;
    try (java.io.InputStream in = new java.io.FileInputStream(f)) {
      scelle = Flux.lireTout(in, 4096);
    }
    KeyStore ks = KeyStore.getInstance(MAGASIN);
    ks.load(null);
    // The keystore entry can be gone while the file stays (a restored device, a cleared lock screen on old
    // versions): said as unreadable, and the owner switches backups on again.
    if (!(ks.getKey(ALIAS, null) instanceof SecretKey)) throw new IllegalStateException(EnveloppeCle.ILLISIBLE);
    return EnveloppeCle.ouvrir((SecretKey) ks.getKey(ALIAS, null), scelle);
  }

  static synchronized void oublier(Context c) throws IOException, GeneralSecurityException {
    File f = fichier(c);
    if (f.exists() && !f.delete()) throw new IOException("Suppression de la clé impossible : " + f.getPath());
    KeyStore ks = KeyStore.getInstance(MAGASIN);
    ks.load(null);
    if (ks.containsAlias(ALIAS)) ks.deleteEntry(ALIAS);
  }
}
