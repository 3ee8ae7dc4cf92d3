package com.korval.festivo.logique;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * What the server process is started with. Its state and queue files go to the application's private folder
 * (XDG_DATA_HOME, which the server reads as on Linux); glibc's restartable sequences are off because Android's
 * system-call filter kills a static glibc program that registers one; the Wi-Fi address read by the application
 * comes first in the server's choice of the address it announces.
 */
public final class EnvironnementServeur {
  private EnvironnementServeur() {}

  public static Map<String, String> pour(String dossierPrive, String dossierCache, String adresseWifi) {
    Map<String, String> env = new LinkedHashMap<>();
    env.put("GLIBC_TUNABLES", "glibc.pthread.rseq=0");
    env.put("HOME", dossierPrive);
    env.put("XDG_DATA_HOME", dossierPrive);
    env.put("TMPDIR", dossierCache);
    if (adresseWifi != null && adresseWifi.matches("\\d{1,3}(\\.\\d{1,3}){3}")) env.put("KORVAL_ADRESSE_WIFI", adresseWifi);
    return env;
  }

  /**
   * The address staff phones reach, from the device's interfaces as (name, IPv4) pairs: the Wi-Fi one (wlan…)
   * first, then the phone's own hotspot (ap…, swlan…), then any other private address; null when none is up.
   */
  public static String adresseWifi(java.util.List<String[]> interfaces) {
    String[][] prefixes = {{"wlan"}, {"ap", "swlan", "softap"}, {""}};
    for (String[] groupe : prefixes) {
      for (String[] i : interfaces) {
        String nom = i[0];
        String ip = i[1];
        if (!privee(ip)) continue;
        for (String p : groupe) if (nom.startsWith(p)) return ip;
      }
    }
    return null;
  }

  static boolean privee(String ip) {
    if (ip == null || !ip.matches("\\d{1,3}(\\.\\d{1,3}){3}")) return false;
    String[] o = ip.split("\\.");
    int a = Integer.parseInt(o[0]);
    int b = Integer.parseInt(o[1]);
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
  }
}
