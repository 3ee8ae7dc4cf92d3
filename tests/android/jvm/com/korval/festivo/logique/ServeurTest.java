package com.korval.festivo.logique;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.Map;
import org.json.JSONObject;
import org.junit.Test;

/** The collaboration operations' mapping, the server's start environment and the restart rule. */
public class ServeurTest {
  @Test
  public void operationsVersCommandesDuBureau() throws Exception {
    String[][] table = {
      {"startWifiServer", "demarrer_serveur_wifi"}, {"stopWifiServer", "arreter_serveur_wifi"},
      {"wifiServerStatus", "etat_serveur_wifi"}, {"updateWifiSnapshot", "maj_snapshot_wifi"},
      {"pullWifiMutations", "tirer_mutations_wifi"}, {"revokeWifiSession", "revoquer_session_wifi"},
    };
    for (String[] l : table) assertEquals(l[1], OperationsWifi.commande(l[0]));
    assertFalse(OperationsWifi.estOperation("saveFile"));
    JSONObject recus = new JSONObject().put("port", 47820).put("snapshotJson", "{}").put("intrus", true);
    JSONObject args = OperationsWifi.arguments("startWifiServer", recus);
    assertEquals(2, args.length());
    assertEquals(47820, args.get("port"));
    // Types are left to the command table, which answers the same error as on the desktop.
    assertEquals("47820", OperationsWifi.arguments("startWifiServer", new JSONObject().put("port", "47820")).get("port"));
    assertEquals(0, OperationsWifi.arguments("pullWifiMutations", recus).length());
  }

  @Test
  public void reponsesEtNotification() throws Exception {
    assertEquals("{\"actif\":true}", OperationsWifi.reponse("{\"actif\":true}").getString("json"));
    assertEquals(0, OperationsWifi.reponse(null).length());
    assertEquals(2, OperationsWifi.nombreSessions("{\"sessions\":[{},{}],\"revision\":3}"));
    assertEquals(-1, OperationsWifi.nombreSessions("{\"revision\":3}"));
    assertEquals(-1, OperationsWifi.nombreSessions("pas du json"));
    assertTrue(OperationsWifi.actif("{\"actif\":true,\"sessions\":[]}"));
    assertFalse(OperationsWifi.actif("{}"));
    assertEquals("Partage local actif — 3 appareils", OperationsWifi.texteNotification(3));
  }

  @Test
  public void environnementDuServeur() {
    Map<String, String> env = EnvironnementServeur.pour("/data/user/0/com.korval.festivo/files", "/cache", "192.168.1.34");
    assertEquals("glibc.pthread.rseq=0", env.get("GLIBC_TUNABLES"));
    assertEquals("/data/user/0/com.korval.festivo/files", env.get("XDG_DATA_HOME"));
    assertEquals("192.168.1.34", env.get("KORVAL_ADRESSE_WIFI"));
    assertNull(EnvironnementServeur.pour("/f", "/c", "fe80::1").get("KORVAL_ADRESSE_WIFI"));
    assertNull(EnvironnementServeur.pour("/f", "/c", null).get("KORVAL_ADRESSE_WIFI"));
  }

  @Test
  public void adresseWifiAvantPointDAccesAvantLeReste() {
    String[] wlan = {"wlan0", "192.168.1.34"};
    String[] ap = {"ap0", "192.168.43.1"};
    String[] donnees = {"rmnet0", "10.20.30.40"};
    String[] publique = {"wlan1", "81.2.3.4"};
    assertEquals("192.168.1.34", EnvironnementServeur.adresseWifi(Arrays.asList(donnees, ap, publique, wlan)));
    assertEquals("192.168.43.1", EnvironnementServeur.adresseWifi(Arrays.asList(donnees, ap)));
    assertEquals("10.20.30.40", EnvironnementServeur.adresseWifi(Arrays.<String[]>asList(donnees)));
    assertNull(EnvironnementServeur.adresseWifi(Arrays.<String[]>asList(publique)));
  }

  @Test
  public void relanceLimiteeDansLaFenetre() {
    PolitiqueRelance p = new PolitiqueRelance();
    assertTrue(p.relancer(0));
    assertTrue(p.relancer(1_000));
    assertTrue(p.relancer(2_000));
    assertFalse("une quatrième mort en une minute", p.relancer(3_000));
    assertTrue("la première est sortie de la fenêtre", p.relancer(60_001));
    assertEquals(4, p.relances());
  }
}
