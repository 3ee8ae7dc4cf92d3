package com.korval.festivo;

import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.database.Cursor;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.MediaStore;
import com.korval.festivo.logique.NomsFichiers;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/**
 * Saving a document where the person finds it: from Android 10, Documents/<application folder>/ of the shared
 * storage through MediaStore (no permission needed, and the file stays when the application is removed); on
 * Android 7 to 9, the application's own Documents folder on the shared storage (no permission either, but removed
 * with the application). A file of the same name is replaced, as on the desktop.
 */
final class Documents {
  private Documents() {}

  static final class Enregistre {
    final String chemin;
    final Uri adresse;

    Enregistre(String chemin, Uri adresse) {
      this.chemin = chemin;
      this.adresse = adresse;
    }
  }

  static Enregistre enregistrer(Context c, String dossier, String fichier, String type, byte[] octets)
      throws IOException {
    return Build.VERSION.SDK_INT >= 29 ? parMediaStore(c, dossier, fichier, type, octets)
                                       : dansDossierApplication(c, dossier, fichier, octets);
  }

  @SuppressWarnings("deprecation")
  private static Enregistre parMediaStore(Context c, String dossier, String fichier, String type, byte[] octets)
      throws IOException {
    ContentResolver r = c.getContentResolver();
    Uri collection = MediaStore.Files.getContentUri(MediaStore.VOLUME_EXTERNAL_PRIMARY);
    String relatif = Environment.DIRECTORY_DOCUMENTS + "/" + dossier + "/";
    Uri adresse = null;
    try (Cursor cur = r.query(collection, new String[] {MediaStore.MediaColumns._ID},
             MediaStore.MediaColumns.RELATIVE_PATH + "=? AND " + MediaStore.MediaColumns.DISPLAY_NAME + "=?",
             new String[] {relatif, fichier}, null)) {
      if (cur != null && cur.moveToFirst()) adresse = Uri.withAppendedPath(collection, String.valueOf(cur.getLong(0)));
    }
    if (adresse == null) {
      ContentValues v = new ContentValues();
      v.put(MediaStore.MediaColumns.DISPLAY_NAME, fichier);
      v.put(MediaStore.MediaColumns.MIME_TYPE, type);
      v.put(MediaStore.MediaColumns.RELATIVE_PATH, relatif);
      adresse = r.insert(collection, v);
      if (adresse == null) throw new IOException("MediaStore a refusé le fichier");
    }
    try (OutputStream out = r.openOutputStream(adresse, "wt")) {
      if (out == null) throw new IOException("fichier inaccessible");
      out.write(octets);
    }
    String racine = new File(Environment.getExternalStorageDirectory(), Environment.DIRECTORY_DOCUMENTS).getPath();
    return new Enregistre(NomsFichiers.cheminAffiche(racine, dossier, fichier), adresse);
  }

  private static Enregistre dansDossierApplication(Context c, String dossier, String fichier, byte[] octets)
      throws IOException {
    File racine = c.getExternalFilesDir(Environment.DIRECTORY_DOCUMENTS);
    if (racine == null) throw new IOException("stockage partagé indisponible");
    File d = new File(racine, dossier);
    if (!d.isDirectory() && !d.mkdirs()) throw new IOException("dossier impossible à créer : " + d.getPath());
    File cible = new File(d, fichier);
    File temporaire = new File(d, "." + fichier + ".tmp");
    try (FileOutputStream out = new FileOutputStream(temporaire)) {
      out.write(octets);
      out.getFD().sync();
    }
    if (!temporaire.renameTo(cible)) {
      temporaire.delete();
      throw new IOException("renommage impossible : " + cible.getPath());
    }
    return new Enregistre(cible.getPath(), FournisseurFichiers.adresse("documents", dossier + "/" + fichier));
  }
}
