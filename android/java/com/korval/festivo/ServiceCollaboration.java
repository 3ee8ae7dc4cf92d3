package com.korval.festivo;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.app.Service;
import android.content.Context;
import android.content.Intent;
import android.content.pm.ServiceInfo;
import android.os.Build;
import android.os.IBinder;
import com.korval.festivo.logique.OperationsWifi;

/**
 * Keeps the application's process, and so its server, alive while sharing is on: Android stops a background
 * process that has nothing in the foreground within minutes, and the staff's phones would lose their server.
 * Type connectedDevice: the service exists for other devices that connect to this one over the network.
 * Removing the application from the recent tasks stops sharing, as closing the window does on the desktop.
 */
public final class ServiceCollaboration extends Service {
  private static final String CANAL = "partage-local";
  private static final int NOTIFICATION = 1;
  private static final String EXTRA_APPAREILS = "appareils";
  private static volatile boolean actif;

  static void demarrer(Context c, int appareils) {
    Intent i = new Intent(c, ServiceCollaboration.class).putExtra(EXTRA_APPAREILS, appareils);
    if (Build.VERSION.SDK_INT >= 26) c.startForegroundService(i);
    else c.startService(i);
  }

  /** New count of connected devices, while sharing is on. */
  static void mettreAJour(Context c, int appareils) {
    if (!actif || appareils < 0) return;
    gestionnaire(c).notify(NOTIFICATION, notification(c, OperationsWifi.texteNotification(appareils), true));
  }

  static void signalerRelance(Context c, int relances) {
    if (!actif) return;
    gestionnaire(c).notify(NOTIFICATION,
        notification(c, OperationsWifi.texteNotification(0) + " (serveur relancé : " + relances + ")", true));
  }

  /** Sharing is off; when the server stopped by itself, a last notification says so. */
  static void arreter(Context c, boolean parLeServeur) {
    c.stopService(new Intent(c, ServiceCollaboration.class));
    if (parLeServeur) {
      gestionnaire(c).notify(NOTIFICATION + 1, notification(c, "Partage local arrêté : le serveur s'est arrêté.", false));
    }
  }

  @Override
  public int onStartCommand(Intent intent, int flags, int startId) {
    int appareils = intent == null ? 0 : intent.getIntExtra(EXTRA_APPAREILS, 0);
    Notification n = notification(this, OperationsWifi.texteNotification(appareils), true);
    if (Build.VERSION.SDK_INT >= 29) {
      startForeground(NOTIFICATION, n, ServiceInfo.FOREGROUND_SERVICE_TYPE_CONNECTED_DEVICE);
    } else {
      startForeground(NOTIFICATION, n);
    }
    actif = true;
    // Not restarted by the system after a kill: the server died with the process and the page restarts sharing.
    return START_NOT_STICKY;
  }

  @Override
  public void onTaskRemoved(Intent racine) {
    ServeurEnfant.de(this).fermer();
    stopSelf();
  }

  @Override
  public void onDestroy() {
    actif = false;
    super.onDestroy();
  }

  @Override
  public IBinder onBind(Intent intent) {
    return null;
  }

  private static NotificationManager gestionnaire(Context c) {
    NotificationManager m = (NotificationManager) c.getSystemService(Context.NOTIFICATION_SERVICE);
    if (Build.VERSION.SDK_INT >= 26 && m.getNotificationChannel(CANAL) == null) {
      m.createNotificationChannel(new NotificationChannel(CANAL, "Partage local", NotificationManager.IMPORTANCE_LOW));
    }
    return m;
  }

  @SuppressWarnings("deprecation")
  private static Notification notification(Context c, String texte, boolean enCours) {
    gestionnaire(c);
    Notification.Builder b = Build.VERSION.SDK_INT >= 26 ? new Notification.Builder(c, CANAL) : new Notification.Builder(c);
    Intent ouvrir = new Intent(c, ActivitePrincipale.class).addFlags(Intent.FLAG_ACTIVITY_SINGLE_TOP);
    PendingIntent pi = PendingIntent.getActivity(c, 0, ouvrir, PendingIntent.FLAG_IMMUTABLE);
    return b.setSmallIcon(c.getApplicationInfo().icon)
        .setContentTitle("KORVAL Festivo Pro")
        .setContentText(texte)
        .setContentIntent(pi)
        .setOngoing(enCours)
        .setOnlyAlertOnce(true)
        .build();
  }
}
