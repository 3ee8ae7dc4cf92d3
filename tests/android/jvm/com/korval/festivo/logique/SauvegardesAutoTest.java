package com.korval.festivo.logique;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayInputStream;
import java.util.Arrays;
import javax.crypto.KeyGenerator;
import javax.crypto.SecretKey;
import org.json.JSONObject;
import org.junit.Test;

/**
 * Automatic backups on the phone: the names and folder the plug-in accepts (the desktop's rule), its answers, and
 * the wrapping of the key, here under a software AES key where the phone uses the keystore's (same cipher calls).
 */
public class SauvegardesAutoTest {
  // The desktop host's own table of names (tests/files_sauvegardes_auto_test.cpp): both hosts accept the same.
  private static final String[] ACCEPTES = {"fsv-sauvegarde-1796128379482-auto.korval.json",
                                            "fsv-sauvegarde-1-securite.korval.json",
                                            "fsv-sauvegarde-123456789012345-auto.korval.json"};
  private static final String[] REFUSES = {
    "fsv-sauvegarde-1796128379482.korval.json",  // a manual backup: the owner's, never rotated away
    "fsv-sauvegarde--auto.korval.json", "fsv-sauvegarde-1234567890123456-auto.korval.json",
    "fsv-sauvegarde-12-auto.korval.json.tmp", ".fsv-sauvegarde-12-auto.korval.json",
    "fsv-sauvegarde-12-auto.korval.json/..", "../fsv-sauvegarde-12-auto.korval.json",
    "x/fsv-sauvegarde-12-auto.korval.json", "fsv-sauvegarde-12-auto\\..\\x.korval.json",
    "fsv-sauvegarde-12-Auto.korval.json", "fsv-sauvegarde-+12-auto.korval.json", "fsv-sauvegarde-.korval.json",
    "en-cours-fsv-sauvegarde-12-auto.korval.json", "", null,
  };

  @Test
  public void nomsEtDossierCommeSurLeBureau() throws Exception {
    for (String nom : ACCEPTES) {
      assertTrue(nom, ReglesSauvegardesAuto.nomAccepte(nom));
      // A file being written is never one of ours until it is renamed.
      assertFalse(nom, ReglesSauvegardesAuto.nomAccepte(ReglesSauvegardesAuto.nomEnCours(nom)));
    }
    for (String nom : REFUSES) {
      assertFalse(String.valueOf(nom), ReglesSauvegardesAuto.nomAccepte(nom));
      try {
        ReglesSauvegardesAuto.nomEnCours(nom);
        fail("nom accepté : " + nom);
      } catch (IllegalArgumentException e) {
        assertEquals("Nom de sauvegarde refusé : " + nom, e.getMessage());
      }
    }
    assertEquals("Documents/KORVAL Festivo Pro/Sauvegardes/",
        ReglesSauvegardesAuto.cheminRelatif("Documents", "KORVAL Festivo Pro"));
    assertEquals("Documents/KORVAL/Sauvegardes/", ReglesSauvegardesAuto.cheminRelatif("Documents", "a/../b"));
    ReglesSauvegardesAuto.dossierExige("");
    try {
      ReglesSauvegardesAuto.dossierExige("/storage/1234-ABCD/Sauvegardes");
      fail("second dossier accepté");
    } catch (IllegalArgumentException e) {
      assertEquals("Second dossier indisponible sur Android : /storage/1234-ABCD/Sauvegardes", e.getMessage());
    }
  }

  @Test
  public void reponsesDeLaPage() throws Exception {
    JSONObject liste = ReglesSauvegardesAuto.liste(
        Arrays.asList(ACCEPTES[0], "facture.pdf", "en-cours-" + ACCEPTES[1], ACCEPTES[1]), Arrays.asList(10L, 20L, 30L, 40L));
    assertEquals("{\"files\":[{\"name\":\"" + ACCEPTES[0] + "\",\"bytes\":10},{\"name\":\"" + ACCEPTES[1]
            + "\",\"bytes\":40}]}",
        liste.toString());
    assertEquals("{}", ReglesSauvegardesAuto.cle(null).toString());
    JSONObject cle = ReglesSauvegardesAuto.cle(new byte[][] {{1, 2, 3}, {(byte) 0xfb, (byte) 0xff}});
    assertEquals("AQID", cle.getString("key"));
    assertEquals("+/8=", cle.getString("salt"));
    assertTrue(ReglesSauvegardesAuto.asciiSeulement("{\"version\":1}".getBytes("US-ASCII")));
    assertFalse(ReglesSauvegardesAuto.asciiSeulement(new byte[] {'{', (byte) 0xc3, (byte) 0xa9, '}'}));
  }

  private static SecretKey cleAes() throws Exception {
    KeyGenerator g = KeyGenerator.getInstance("AES");
    g.init(256);
    return g.generateKey();
  }

  private static byte[] octets(int n, int depart) {
    byte[] o = new byte[n];
    for (int i = 0; i < n; i++) o[i] = (byte) (depart + i);
    return o;
  }

  private static void illisible(SecretKey k, byte[] scelle, String cas) {
    try {
      EnveloppeCle.ouvrir(k, scelle);
      fail("ouvert : " + cas);
    } catch (IllegalStateException e) {
      assertEquals(cas, EnveloppeCle.ILLISIBLE, e.getMessage());
    }
  }

  @Test
  public void cleEnveloppeeNeSOuvreQueParSaCleEtIntacte() throws Exception {
    SecretKey k = cleAes();
    byte[] cle = octets(32, 1);
    byte[] sel = octets(16, 100);
    byte[] a = EnveloppeCle.sceller(k, cle, sel);
    byte[] b = EnveloppeCle.sceller(k, cle, sel);
    byte[][] ouvert = EnveloppeCle.ouvrir(k, a);
    assertArrayEquals(cle, ouvert[0]);
    assertArrayEquals(sel, ouvert[1]);
    assertArrayEquals(cle, EnveloppeCle.ouvrir(k, b)[0]);
    assertFalse("un IV neuf à chaque fois", Arrays.equals(a, b));
    assertEquals(4 + 1 + 12 + 32 + 16 + 16, a.length);
    for (int i = 0; i < a.length; i++) {
      byte[] altere = a.clone();
      altere[i] ^= 1;
      illisible(k, altere, "octet " + i + " changé");
    }
    illisible(cleAes(), a, "une autre clé d'emballage (celle d'avant un changement de phrase)");
    illisible(k, Arrays.copyOf(a, a.length - 1), "tronqué");
    illisible(k, Arrays.copyOf(a, a.length + 1), "allongé");
    illisible(k, new byte[0], "vide");
    illisible(k, null, "absent");
    for (byte[][] mauvais : new byte[][][] {{octets(31, 0), sel}, {cle, octets(17, 0)}, {null, sel}}) {
      try {
        EnveloppeCle.sceller(k, mauvais[0], mauvais[1]);
        fail("clé de mauvaise taille scellée");
      } catch (IllegalArgumentException e) {
        assertEquals("Clé de sauvegarde invalide.", e.getMessage());
      }
    }
  }

  @Test
  public void lectureBornee() throws Exception {
    byte[] cinq = octets(5, 0);
    assertArrayEquals(cinq, Flux.lireTout(new ByteArrayInputStream(cinq), 5));
    assertEquals(0, Flux.lireTout(new ByteArrayInputStream(new byte[0]), 0).length);
    byte[] grand = octets(200_000, 0);
    assertArrayEquals(grand, Flux.lireTout(new ByteArrayInputStream(grand), 200_000));
    try {
      Flux.lireTout(new ByteArrayInputStream(grand), 199_999);
      fail("trop grand lu");
    } catch (Flux.TropGrand attendu) {
      // refused whole, never cut
    }
  }
}
