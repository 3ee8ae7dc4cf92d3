// Records in the device's own database: the principal's data, or the training records in training mode.
import { enregistrerFiche, supprimerFiches } from '../../data/store/fiches';
import { lireFichesParMode, lireFichesParModeGardees } from '../../data/store/lecture';
import { ordonnerParModification, ordreParModificationGarde, texteEchec, type SourceFiches } from './source';

export function sourceLocale(utilisateur: string, formation: boolean): Required<SourceFiches> {
  return {
    async lire(table) {
      return ordonnerParModification(await lireFichesParMode(table, formation));
    },
    async lireConsultation(table) {
      return ordreParModificationGarde(await lireFichesParModeGardees(table, formation));
    },
    async enregistrer(table, valeurs) {
      try {
        return { ok: true, fiche: await enregistrerFiche(table, valeurs, utilisateur, formation) };
      } catch (e) {
        return { ok: false, message: texteEchec(e) };
      }
    },
    async supprimer(table, ids) {
      try {
        await supprimerFiches(table, ids, utilisateur);
        return { ok: true, supprimes: [...ids] };
      } catch (e) {
        return { ok: false, supprimes: [], message: texteEchec(e) };
      }
    },
  };
}
