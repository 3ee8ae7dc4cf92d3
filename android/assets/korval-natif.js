// The KorvalNative plug-in as the interface looks for it: window.Capacitor reporting a native platform, with the
// plug-in's operations under Capacitor.Plugins.KorvalNative, each answering a Promise. The Java side receives
// (operation, JSON arguments, call number) and answers later through __korvalNatifRepondre with
// {ok:true, valeur} or {ok:false, erreur}; a refusal rejects with the French text alone, as the desktop bridge does.
(function () {
  'use strict';
  var java = window.__korvalNatifJava;
  if (!java || window.Capacitor) return;
  var attentes = {};
  var suivant = 1;
  function appeler(operation, args) {
    return new Promise(function (ok, ko) {
      var id = suivant++;
      attentes[id] = { ok: ok, ko: ko };
      try {
        java.appeler(operation, JSON.stringify(args || {}), id);
      } catch (e) {
        delete attentes[id];
        ko(String(e && e.message ? e.message : e));
      }
    });
  }
  Object.defineProperty(window, '__korvalNatifRepondre', {
    value: function (id, reponse) {
      var a = attentes[id];
      if (!a) return;
      delete attentes[id];
      if (reponse && reponse.ok) a.ok(reponse.valeur);
      else a.ko(reponse && typeof reponse.erreur === 'string' ? reponse.erreur : 'Réponse du module natif illisible.');
    },
  });
  var operations = [
    'saveFile', 'printPdf', 'openWhatsApp', 'shareFile', 'renderPdfPages',
    'startWifiServer', 'stopWifiServer', 'wifiServerStatus', 'updateWifiSnapshot', 'pullWifiMutations',
    'revokeWifiSession',
    'writeAutoBackup', 'listAutoBackups', 'readAutoBackup', 'removeAutoBackup',
    'keepAutoBackupKey', 'autoBackupKey', 'forgetAutoBackupKey',
  ];
  var plugin = {};
  operations.forEach(function (operation) {
    plugin[operation] = function (args) {
      return appeler(operation, args);
    };
  });
  window.Capacitor = Object.freeze({
    isNativePlatform: function () {
      return true;
    },
    getPlatform: function () {
      return 'android';
    },
    Plugins: Object.freeze({ KorvalNative: Object.freeze(plugin) }),
  });
})();
