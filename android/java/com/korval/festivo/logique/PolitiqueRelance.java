package com.korval.festivo.logique;

/**
 * Whether a server process that died while sharing was on is started again. A crash now and then is restarted
 * (the staff's phones reconnect by themselves); one that keeps crashing is not restarted in a loop that would
 * drain the battery: after MAX_RELANCES within FENETRE_MS sharing stops and the notification says why.
 */
public final class PolitiqueRelance {
  public static final int MAX_RELANCES = 3;
  public static final long FENETRE_MS = 60_000;

  private final long[] dates = new long[MAX_RELANCES];
  private int nombre;

  /** Records a death at `maintenantMs` and answers whether to start the server again. */
  public synchronized boolean relancer(long maintenantMs) {
    int recentes = 0;
    for (int i = 0; i < Math.min(nombre, MAX_RELANCES); i++) {
      if (maintenantMs - dates[i] < FENETRE_MS) recentes++;
    }
    if (recentes >= MAX_RELANCES) return false;
    dates[nombre % MAX_RELANCES] = maintenantMs;
    nombre++;
    return true;
  }

  public synchronized int relances() {
    return nombre;
  }
}
