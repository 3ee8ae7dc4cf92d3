// The record envelope built on each save.
import type { Fiche, Valeurs } from '../modele/types';

export interface ContexteEcriture {
  id: string;
  op_uuid: string;
  maintenant: string;
  formation: boolean;
}

/**
 * New stored record: the stored properties, overlaid by the given values, then the envelope. A version or creation
 * time carried by the values is ignored; `est_exemple` is whatever the caller passes (false for a new record that
 * passes nothing), so saving an edited sample from the form turns it into a real record.
 */
export function construireFiche(stockee: Valeurs | undefined, valeurs: Valeurs, ctx: ContexteEcriture): Fiche {
  const versionStockee =
    typeof stockee?.version_enregistrement === 'number' && Number.isFinite(stockee.version_enregistrement)
      ? stockee.version_enregistrement
      : 0;
  const fusion: Valeurs = { ...(stockee ?? {}), ...valeurs };
  const estExemple = typeof fusion.est_exemple === 'boolean' ? fusion.est_exemple : false;
  return {
    ...fusion,
    id: ctx.id,
    op_uuid: ctx.op_uuid,
    version_enregistrement: versionStockee + 1,
    cree_le: typeof stockee?.cree_le === 'string' ? stockee.cree_le : ctx.maintenant,
    modifie_le: ctx.maintenant,
    est_exemple: estExemple,
    est_formation: ctx.formation,
  };
}

const texteNonVide = (v: unknown): v is string => typeof v === 'string' && v !== '';

export const idDonne = (valeurs: Valeurs): string | undefined => (texteNonVide(valeurs.id) ? valeurs.id : undefined);
export const opDonnee = (valeurs: Valeurs): string | undefined => (texteNonVide(valeurs.op_uuid) ? valeurs.op_uuid : undefined);
