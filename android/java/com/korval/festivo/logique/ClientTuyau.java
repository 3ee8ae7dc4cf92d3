package com.korval.festivo.logique;

import java.io.BufferedReader;
import java.io.Closeable;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.Writer;
import java.io.OutputStreamWriter;
import java.nio.charset.Charset;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * The application's end of the pipe to the server process: one JSON request per line out, one answer per line
 * in, matched by id since calls run side by side in the server. The server announces itself with a first line
 * {"pret":true,…}. When its output ends (it died, or was stopped) every call still waiting fails at once and the
 * owner of the client hears of it once.
 */
public final class ClientTuyau implements Closeable {
  public static final String ARRETE = "Le serveur de collaboration s'est arrêté.";
  public static final String MUET = "Le serveur de collaboration ne répond pas.";

  /** Told once, from the reading thread, when the server's output ends. */
  public interface Ecoute {
    void surFin();
  }

  /** One answer: the result of the command, or its French error text. */
  public static final class Reponse {
    public final boolean ok;
    public final Object resultat;
    public final String erreur;

    Reponse(boolean ok, Object resultat, String erreur) {
      this.ok = ok;
      this.resultat = resultat;
      this.erreur = erreur;
    }

    public static Reponse echec(String erreur) {
      return new Reponse(false, null, erreur);
    }
  }

  private static final class Attente {
    final CountDownLatch fait = new CountDownLatch(1);
    volatile Reponse reponse;
  }

  private static final Charset UTF8 = Charset.forName("UTF-8");

  private final Writer entree;
  private final Ecoute ecoute;
  private final Map<Long, Attente> attentes = new HashMap<>();
  private final CountDownLatch pret = new CountDownLatch(1);
  private volatile String version;
  private long suivant = 1;
  private boolean fini;

  public ClientTuyau(InputStream sortieServeur, OutputStream entreeServeur, Ecoute ecoute) {
    this.entree = new OutputStreamWriter(entreeServeur, UTF8);
    this.ecoute = ecoute;
    final BufferedReader lecteur = new BufferedReader(new InputStreamReader(sortieServeur, UTF8));
    Thread t = new Thread(new Runnable() {
      @Override
      public void run() {
        lire(lecteur);
      }
    }, "korval-tuyau");
    t.setDaemon(true);
    t.start();
  }

  /** The server's version once it said it is ready, or null when it did not within the delay (or ended). */
  public String attendrePret(long delaiMs) throws InterruptedException {
    pret.await(delaiMs, TimeUnit.MILLISECONDS);
    return version;
  }

  /** Sends one command and waits for its answer; never throws, a failure is an answer with its text. */
  public Reponse appeler(String commande, JSONObject args, long delaiMs) {
    Attente attente = new Attente();
    long id;
    synchronized (this) {
      if (fini) return Reponse.echec(ARRETE);
      id = suivant++;
      attentes.put(id, attente);
    }
    try {
      JSONObject requete = new JSONObject();
      requete.put("id", id);
      requete.put("commande", commande);
      requete.put("args", args == null ? new JSONObject() : args);
      // org.json escapes line breaks inside texts: one request is always one line.
      synchronized (entree) {
        entree.write(requete.toString());
        entree.write('\n');
        entree.flush();
      }
      if (!attente.fait.await(delaiMs, TimeUnit.MILLISECONDS)) return Reponse.echec(MUET);
      return attente.reponse;
    } catch (IOException e) {
      return Reponse.echec(ARRETE);
    } catch (JSONException e) {
      return Reponse.echec("Requête illisible : " + e.getMessage());
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      return Reponse.echec(MUET);
    } finally {
      synchronized (this) {
        attentes.remove(id);
      }
    }
  }

  /** Closes the server's input: it stops its server, writes its state and ends. */
  @Override
  public void close() {
    try {
      synchronized (entree) {
        entree.close();
      }
    } catch (IOException e) {
      // Already gone: nothing left to tell it.
    }
  }

  private void lire(BufferedReader lecteur) {
    try {
      String ligne;
      while ((ligne = lecteur.readLine()) != null) recevoir(ligne);
    } catch (IOException e) {
      // The pipe broke: the same as its end.
    }
    List<Attente> restantes;
    synchronized (this) {
      fini = true;
      restantes = new ArrayList<>(attentes.values());
    }
    for (Attente a : restantes) {
      a.reponse = Reponse.echec(ARRETE);
      a.fait.countDown();
    }
    pret.countDown();
    if (ecoute != null) ecoute.surFin();
  }

  void recevoir(String ligne) {
    JSONObject r;
    try {
      r = new JSONObject(ligne);
    } catch (JSONException e) {
      return;  // not ours (a stray print): ignored rather than taken for an answer
    }
    if (r.optBoolean("pret", false) && !r.has("id")) {
      version = r.optString("version", "");
      pret.countDown();
      return;
    }
    if (!(r.opt("id") instanceof Number)) return;
    Attente a;
    synchronized (this) {
      a = attentes.get(((Number) r.opt("id")).longValue());
    }
    if (a == null) return;  // its caller gave up waiting
    a.reponse = r.optBoolean("ok", false)
        ? new Reponse(true, r.isNull("resultat") ? null : r.opt("resultat"), null)
        : Reponse.echec(r.optString("erreur", "Erreur inconnue du serveur de collaboration."));
    a.fait.countDown();
  }
}
