// The workspace's save and delete paths on a staff browser: the full envelope is built here, sent as one mutation
// per record, and each outcome becomes the sentence the workspace shows.
import type { Fiche, Valeurs } from '../../data/modele/types';
import { uuidV4 } from '../../data/identifiants';
import type { EcrituresDistantes } from '../../workspace/source/sourceInstantane';
import type { ResultatEnvoi } from './client';
import type { DemandeMutation } from './regles';

export const MESSAGES_ESPACE = {
  conflit: 'Conflit détecté : choisissez la version dans la fenêtre de résolution.',
  horsLigne: 'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.',
  refusEnregistrement: "Enregistrement refusé par l'appareil maître.",
  refusSuppression: "Suppression refusée par l'appareil maître.",
} as const;

export type EnvoyerChangement = (d: DemandeMutation) => Promise<ResultatEnvoi>;

function texte(v: unknown): string | undefined {
  return typeof v === 'string' && v !== '' ? v : undefined;
}

export function enveloppe(valeurs: Valeurs, versionBase: number | undefined, maintenant: Date, uuid: () => string): Valeurs {
  const iso = maintenant.toISOString();
  return {
    ...valeurs,
    id: texte(valeurs.id) ?? uuid(),
    op_uuid: texte(valeurs.op_uuid) ?? uuid(),
    version_enregistrement: (versionBase ?? 0) + 1,
    cree_le: texte(valeurs.cree_le) ?? iso,
    modifie_le: iso,
    est_formation: false,
  };
}

export function ecrituresCollaborateur(
  envoyer: EnvoyerChangement,
  maintenant: () => Date = () => new Date(),
  uuid: () => string = uuidV4,
): EcrituresDistantes {
  return {
    async enregistrer(table, valeurs, versionBase) {
      const record = enveloppe(valeurs, versionBase, maintenant(), uuid);
      const r = await envoyer({ type: 'upsert', table, record, base_version: versionBase ?? 0 });
      if (r.conflit) return { ok: false, conflit: true, message: r.message ?? MESSAGES_ESPACE.conflit };
      if (r.ok && r.horsLigne) return { ok: true, fiche: record as Fiche, message: r.message ?? MESSAGES_ESPACE.horsLigne };
      if (r.ok) return { ok: true, fiche: (r.record ?? record) as Fiche, ...(r.message ? { message: r.message } : {}) };
      return { ok: false, message: r.message ?? MESSAGES_ESPACE.refusEnregistrement };
    },
    async supprimer(table, ids) {
      const supprimes: string[] = [];
      for (const id of ids) {
        const r = await envoyer({ type: 'delete', table, id });
        if (!r.ok) return { ok: false, supprimes, message: r.message ?? MESSAGES_ESPACE.refusSuppression };
        supprimes.push(id);
      }
      return { ok: true, supprimes };
    },
  };
}
