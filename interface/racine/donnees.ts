// The root's only doorway to the local database and the host, so the boot and the shell stay independent of them.
import { detecterModeCollaborateur } from '../collaboration/detection';
import { lireJournalRecent } from '../data/journal/journal';
import { lireComptes, lireMeta, lireParametre } from '../data/store/base';
import { compterParModule, genererExemples } from '../data/store/exemples';
import { garderTablesModules } from '../data/store/lecture';
import { creerProprietaire } from '../access/proprietaire';
import { dansHoteNatif, pontBureau, pluginMobile } from '../host/detection';
import { lireSessionUid } from '../access/comptes';
import type { DependancesDemarrage } from './demarrage';

/** The server state from whichever native host runs the page; null in a plain browser. */
function lecteurEtatServeur(): (() => Promise<unknown>) | null {
  if (!dansHoteNatif()) return null;
  const pont = pontBureau();
  if (pont) return () => pont.invoke('etat_serveur_wifi', {});
  const plugin = pluginMobile();
  const etat = plugin?.wifiServerStatus;
  if (!etat) return null;
  return async () => {
    const r = await etat();
    return 'json' in r ? r.json : r;
  };
}

export function dependancesReelles(): DependancesDemarrage {
  return {
    detecter: () => detecterModeCollaborateur(),
    lireComptes: () => lireComptes(),
    lireParametre: (cle) => lireParametre(cle),
    lireMeta: (cle) => lireMeta(cle),
    sessionUid: lireSessionUid,
    etatServeur: lecteurEtatServeur(),
  };
}

/** The tables read ahead while the PIN is typed, then the dashboard's figures computed over them (see tableau/preparation). */
export async function preparerConnexion(): Promise<void> {
  await garderTablesModules();
  // Its own chunk, as the dashboard's: nothing of it is needed by the first face.
  const { preparerTableauDuJour } = await import('../tableau/preparation');
  await preparerTableauDuJour();
}

export { compterParModule, creerProprietaire, genererExemples, lireJournalRecent };
