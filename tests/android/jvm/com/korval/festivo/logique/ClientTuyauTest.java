package com.korval.festivo.logique;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PipedInputStream;
import java.io.PipedOutputStream;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import org.json.JSONObject;
import org.junit.Test;

/** The pipe client, first against a scripted server, then against the real arm64 server run under qemu. */
public class ClientTuyauTest {
  /** A server played by the test: it reads what the client writes and answers what the test says. */
  static final class ServeurJoue {
    final PipedOutputStream versClient = new PipedOutputStream();
    final PipedInputStream depuisClient = new PipedInputStream(1 << 16);
    final Writer sortie;
    final BufferedReader entree;
    final AtomicInteger fins = new AtomicInteger();
    final CountDownLatch finVue = new CountDownLatch(1);
    final ClientTuyau client;

    ServeurJoue() throws Exception {
      PipedInputStream lu = new PipedInputStream(versClient, 1 << 16);
      PipedOutputStream ecrit = new PipedOutputStream(depuisClient);
      sortie = new OutputStreamWriter(versClient, StandardCharsets.UTF_8);
      entree = new BufferedReader(new InputStreamReader(depuisClient, StandardCharsets.UTF_8));
      client = new ClientTuyau(lu, ecrit, new ClientTuyau.Ecoute() {
        @Override
        public void surFin() {
          fins.incrementAndGet();
          finVue.countDown();
        }
      });
    }

    void ecrire(String ligne) throws Exception {
      sortie.write(ligne + "\n");
      sortie.flush();
    }
  }

  static Thread appelEnFond(final ClientTuyau c, final String commande, final ClientTuyau.Reponse[] dans, final int i,
                            final long delai) {
    Thread t = new Thread(new Runnable() {
      @Override
      public void run() {
        dans[i] = c.appeler(commande, null, delai);
      }
    });
    t.start();
    return t;
  }

  @Test
  public void reponsesRangeesParIdentifiantMemeDansLeDesordre() throws Exception {
    ServeurJoue s = new ServeurJoue();
    s.ecrire("{\"pret\":true,\"version\":\"1.0.1\"}");
    assertEquals("1.0.1", s.client.attendrePret(1000));
    ClientTuyau.Reponse[] r = new ClientTuyau.Reponse[2];
    Thread a = appelEnFond(s.client, "etat_serveur_wifi", r, 0, 5000);
    JSONObject premiere = new JSONObject(s.entree.readLine());
    Thread b = appelEnFond(s.client, "revoquer_session_wifi", r, 1, 5000);
    JSONObject seconde = new JSONObject(s.entree.readLine());
    assertEquals("etat_serveur_wifi", premiere.getString("commande"));
    assertTrue(premiere.getJSONObject("args").length() == 0);
    s.ecrire("une ligne égarée");
    s.ecrire("{\"id\":" + seconde.getLong("id") + ",\"ok\":false,\"erreur\":\"Argument token manquant\"}");
    s.ecrire("{\"id\":" + premiere.getLong("id") + ",\"ok\":true,\"resultat\":\"{\\\"actif\\\":false}\"}");
    a.join(5000);
    b.join(5000);
    assertTrue(r[0].ok);
    assertEquals("{\"actif\":false}", r[0].resultat);
    assertFalse(r[1].ok);
    assertEquals("Argument token manquant", r[1].erreur);
  }

  @Test
  public void finDuServeurLibereLesAppelsEtPrevientUneFois() throws Exception {
    ServeurJoue s = new ServeurJoue();
    s.ecrire("{\"pret\":true,\"version\":\"1.0.1\"}");
    s.client.attendrePret(1000);
    ClientTuyau.Reponse[] r = new ClientTuyau.Reponse[1];
    Thread a = appelEnFond(s.client, "tirer_mutations_wifi", r, 0, 30_000);
    s.entree.readLine();
    s.versClient.close();
    a.join(5000);
    assertFalse(r[0].ok);
    assertEquals(ClientTuyau.ARRETE, r[0].erreur);
    assertEquals(ClientTuyau.ARRETE, s.client.appeler("etat_serveur_wifi", null, 1000).erreur);
    // Told after the waiting calls are released, from the reading thread.
    assertTrue(s.finVue.await(5, TimeUnit.SECONDS));
    assertEquals(1, s.fins.get());
  }

  @Test
  public void serveurMuet() throws Exception {
    ServeurJoue s = new ServeurJoue();
    assertNull("pas de ligne prêt", s.client.attendrePret(100));
    s.ecrire("{\"pret\":true,\"version\":\"1.0.1\"}");
    ClientTuyau.Reponse r = s.client.appeler("etat_serveur_wifi", null, 200);
    assertEquals(ClientTuyau.MUET, r.erreur);
  }

  /** The real server: started as the application starts it, asked through the pipe, stopped by closing it. */
  @Test
  public void leVraiServeurArm64() throws Exception {
    String programme = System.getProperty("korval.serveur");
    assertNotNull("-Dkorval.serveur=<libkorvalcollab.so> manque", programme);
    java.io.File donnees = java.nio.file.Files.createTempDirectory("korval-jvm").toFile();
    ProcessBuilder pb = new ProcessBuilder("qemu-aarch64-static", programme);
    pb.environment().putAll(EnvironnementServeur.pour(donnees.getPath(), donnees.getPath(), "127.0.0.1"));
    pb.redirectError(ProcessBuilder.Redirect.INHERIT);
    Process p = pb.start();
    final CountDownLatch fin = new CountDownLatch(1);
    ClientTuyau c = new ClientTuyau(p.getInputStream(), p.getOutputStream(), new ClientTuyau.Ecoute() {
      @Override
      public void surFin() {
        fin.countDown();
      }
    });
    assertNotNull("le serveur annonce qu'il est prêt", c.attendrePret(20_000));
    ClientTuyau.Reponse etat = c.appeler(OperationsWifi.commande("wifiServerStatus"), null, 20_000);
    assertTrue(etat.erreur, etat.ok);
    assertFalse(OperationsWifi.actif((String) etat.resultat));
    JSONObject snapshot = new JSONObject().put("app_nom", "KORVAL Festivo Pro").put("tables", new JSONObject());
    JSONObject args = OperationsWifi.arguments("startWifiServer",
        new JSONObject().put("port", 0).put("snapshotJson", snapshot.toString()));
    ClientTuyau.Reponse demarre = c.appeler(OperationsWifi.commande("startWifiServer"), args, 20_000);
    assertTrue(demarre.erreur, demarre.ok);
    assertTrue(OperationsWifi.actif((String) demarre.resultat));
    ClientTuyau.Reponse refus = c.appeler("maj_snapshot_wifi", new JSONObject().put("snapshotJson", 3), 20_000);
    assertFalse(refus.ok);
    c.close();
    assertTrue("le serveur s'arrête quand le tuyau se ferme", fin.await(20, TimeUnit.SECONDS));
    assertEquals(0, p.waitFor());
  }
}
