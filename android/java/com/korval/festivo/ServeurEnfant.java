package com.korval.festivo;

import android.content.Context;
import android.os.SystemClock;
import android.util.Log;
import com.korval.festivo.logique.ClientTuyau;
import com.korval.festivo.logique.EnvironnementServeur;
import com.korval.festivo.logique.PolitiqueRelance;
import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.net.Inet4Address;
import java.net.InetAddress;
import java.net.NetworkInterface;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * The collaboration server, the same C++ program as on the desktop, run as a child process of the application
 * (Android executes native code only from the application's library folder, where it ships as
 * libkorvalcollab.so). One per application process, started at the first collaboration call; it ends when the
 * application closes the pipe or dies, and stops its server then as the desktop does when its window closes.
 * When it dies while sharing is on, it is started again with the last port and snapshot the page gave.
 */
final class ServeurEnfant {
  static final String JOURNAL = "KorvalCollab";
  private static final long DELAI_DEMARRAGE_MS = 20_000;
  private static final long DELAI_APPEL_MS = 60_000;

  private static ServeurEnfant instance;

  private final Context contexte;
  private final PolitiqueRelance politique = new PolitiqueRelance();
  private Process processus;
  private ClientTuyau client;
  // What a restarted server is given again; the page sends a fresh snapshot every two seconds anyway.
  private boolean partageActif;
  private Object dernierPort = 47820;
  private String dernierSnapshot = "{}";

  static synchronized ServeurEnfant de(Context c) {
    if (instance == null) instance = new ServeurEnfant(c.getApplicationContext());
    return instance;
  }

  private ServeurEnfant(Context contexte) {
    this.contexte = contexte;
  }

  ClientTuyau.Reponse appeler(String commande, JSONObject args) {
    ClientTuyau c;
    try {
      c = demarre();
    } catch (IOException e) {
      return ClientTuyau.Reponse.echec(e.getMessage());
    }
    return c.appeler(commande, args, DELAI_APPEL_MS);
  }

  synchronized void noterDemarrage(Object port, String snapshotJson) {
    partageActif = true;
    dernierPort = port;
    if (snapshotJson != null) dernierSnapshot = snapshotJson;
  }

  synchronized void noterSnapshot(String snapshotJson) {
    if (snapshotJson != null) dernierSnapshot = snapshotJson;
  }

  synchronized void noterArret() {
    partageActif = false;
  }

  synchronized boolean partageActif() {
    return partageActif;
  }

  /** The application is going away: the server writes its state and ends. */
  synchronized void fermer() {
    partageActif = false;
    if (client != null) client.close();
  }

  private synchronized ClientTuyau demarre() throws IOException {
    if (client != null) return client;
    File programme = new File(contexte.getApplicationInfo().nativeLibraryDir, "libkorvalcollab.so");
    ProcessBuilder pb = new ProcessBuilder(programme.getPath());
    pb.environment().putAll(EnvironnementServeur.pour(contexte.getFilesDir().getPath(),
        contexte.getCacheDir().getPath(), adresseWifi()));
    final long debut = SystemClock.elapsedRealtime();
    final Process p = pb.start();
    vider(p.getErrorStream());
    final ClientTuyau c = new ClientTuyau(p.getInputStream(), p.getOutputStream(), new ClientTuyau.Ecoute() {
      @Override
      public void surFin() {
        surMort(p);
      }
    });
    String version;
    try {
      version = c.attendrePret(DELAI_DEMARRAGE_MS);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      version = null;
    }
    if (version == null) {
      p.destroy();
      throw new IOException("Le serveur de collaboration n'a pas démarré.");
    }
    Log.i(JOURNAL, "serveur " + version + " prêt en " + (SystemClock.elapsedRealtime() - debut) + " ms");
    processus = p;
    client = c;
    return c;
  }

  private void surMort(Process p) {
    boolean relancer;
    Object port;
    String snapshot;
    synchronized (this) {
      if (processus != p) return;  // an earlier one, already replaced
      processus = null;
      client = null;
      relancer = partageActif && politique.relancer(SystemClock.elapsedRealtime());
      if (partageActif && !relancer) partageActif = false;
      port = dernierPort;
      snapshot = dernierSnapshot;
    }
    int code = -1;
    try {
      code = p.waitFor();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
    if (!relancer) {
      Log.w(JOURNAL, "serveur arrêté (code " + code + ")");
      ServiceCollaboration.arreter(contexte, true);
      return;
    }
    Log.w(JOURNAL, "serveur arrêté (code " + code + "), relance " + politique.relances());
    try {
      JSONObject args = new JSONObject().put("port", port).put("snapshotJson", snapshot);
      ClientTuyau.Reponse r = appeler("demarrer_serveur_wifi", args);
      if (!r.ok) {
        Log.e(JOURNAL, "relance refusée : " + r.erreur);
        noterArret();
        ServiceCollaboration.arreter(contexte, true);
        return;
      }
      ServiceCollaboration.signalerRelance(contexte, politique.relances());
    } catch (JSONException e) {
      Log.e(JOURNAL, "relance impossible", e);
    }
  }

  private static void vider(final InputStream erreurs) {
    Thread t = new Thread(new Runnable() {
      @Override
      public void run() {
        try (BufferedReader r = new BufferedReader(new InputStreamReader(erreurs, "UTF-8"))) {
          String ligne;
          while ((ligne = r.readLine()) != null) Log.w(JOURNAL, ligne);
        } catch (IOException e) {
          // The process ended.
        }
      }
    }, "korval-serveur-erreurs");
    t.setDaemon(true);
    t.start();
  }

  private static String adresseWifi() {
    List<String[]> interfaces = new ArrayList<>();
    try {
      for (NetworkInterface ni : Collections.list(NetworkInterface.getNetworkInterfaces())) {
        if (!ni.isUp() || ni.isLoopback()) continue;
        for (InetAddress a : Collections.list(ni.getInetAddresses())) {
          if (a instanceof Inet4Address) interfaces.add(new String[] {ni.getName(), a.getHostAddress()});
        }
      }
    } catch (Exception e) {
      return null;  // the server falls back on its own routing guess
    }
    return EnvironnementServeur.adresseWifi(interfaces);
  }
}
