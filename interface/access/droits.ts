export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Droits {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

const AUCUN: Droits = {
  peutEcrire: false,
  peutSupprimer: false,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: false,
};

const PAR_ROLE: Record<Role, Droits> = {
  proprietaire: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: true, peutGererParametres: true, peutVoirAudit: true },
  gestionnaire: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: true },
  operateur: { ...AUCUN, peutEcrire: true },
  lecteur: AUCUN,
};

const LIBELLES: Record<Role, string> = {
  proprietaire: 'Propriétaire',
  gestionnaire: 'Gestionnaire',
  operateur: 'Opérateur',
  lecteur: 'Lecteur',
};

function estRole(role: unknown): role is Role {
  return typeof role === 'string' && Object.prototype.hasOwnProperty.call(PAR_ROLE, role);
}

/** A missing or unknown role gets no right at all. Each call returns a fresh object the caller may keep. */
export function droitsDuRole(role: unknown): Droits {
  return { ...(estRole(role) ? PAR_ROLE[role] : AUCUN) };
}

/** Anything that is not a known role reads as the most restricted one. */
export function libelleRole(role: unknown): string {
  return estRole(role) ? LIBELLES[role] : LIBELLES.lecteur;
}
