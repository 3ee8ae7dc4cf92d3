// The owner's settings of the documents a client receives (quote-contract, invoice, receipt). They travel inside the
// organisation profile (`documentsClient`), so a collaborator's device prints the same quote as the owner's.
// Stored values may come from a restore or an older profile: every reader goes through `reglagesClient`.

export interface ReglagesClient {
  /** Deposit asked, in percent of the total. */
  acomptePourcent: number;
  /** The deposit is due this many days before the event (at signature when that is already past). */
  acompteJoursAvant: number;
  /** The balance is due this many days before the event. */
  soldeJoursAvant: number;
  /** A quote holds for this many days from its date. */
  validiteJours: number;
  conditions: string;
  afficherCuisine: boolean;
  afficherMissions: boolean;
  /** One per line, as printed: "MTN Mobile Money : 06 000 00 00". */
  numerosMobileMoney: string;
  compteBancaire: string;
  /** 0 means no tax line at all. */
  tauxTaxe: number;
  libelleTaxe: string;
}

export const CONDITIONS_PAR_DEFAUT = [
  "Réservation : la date n'est bloquée qu'à réception de l'acompte et du présent devis signé avec la mention « Bon pour accord ».",
  "Nombre de convives : le nombre définitif est confirmé au plus tard 7 jours avant l'événement. Une hausse est facturée au tarif par convive ; une baisse annoncée après ce délai n'est pas déduite.",
  "Annulation : plus de 30 jours avant l'événement, l'acompte est remboursé moins 10 % de frais de dossier ; entre 30 et 8 jours, l'acompte reste acquis ; à 7 jours ou moins, 100 % du montant du devis est dû.",
  'Acompte et solde : les montants et les dates figurent ci-dessus ; le solde est réglé au plus tard à la date indiquée, sans quoi la prestation peut être suspendue.',
  'Matériel : la vaisselle et le matériel prêtés sont rendus complets ; toute casse ou perte est facturée au prix de remplacement.',
].join('\n');

export const REGLAGES_CLIENT_DEFAUT: Readonly<ReglagesClient> = Object.freeze({
  acomptePourcent: 50,
  acompteJoursAvant: 30,
  soldeJoursAvant: 2,
  validiteJours: 30,
  conditions: CONDITIONS_PAR_DEFAUT,
  afficherCuisine: true,
  afficherMissions: true,
  numerosMobileMoney: '',
  compteBancaire: '',
  tauxTaxe: 0,
  libelleTaxe: 'TVA',
});

const entier = (v: unknown, min: number, max: number, defaut: number): number => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v.replace(',', '.')) : NaN;
  return Number.isFinite(n) ? Math.min(max, Math.max(min, Math.round(n))) : defaut;
};

/** Percent with up to two decimals (a tax rate of 18,9 % exists), clamped to 0..100. */
const pourcent = (v: unknown, defaut: number): number => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v.replace(',', '.')) : NaN;
  return Number.isFinite(n) ? Math.min(100, Math.max(0, Math.round(n * 100) / 100)) : defaut;
};

const texte = (v: unknown, defaut: string) => (typeof v === 'string' ? v : defaut);
const drapeau = (v: unknown, defaut: boolean) => (typeof v === 'boolean' ? v : defaut);

/** The settings as documents use them: stored values where readable, the defaults elsewhere. */
export function reglagesClient(stocke: unknown): ReglagesClient {
  const s = stocke && typeof stocke === 'object' && !Array.isArray(stocke) ? (stocke as Record<string, unknown>) : {};
  const d = REGLAGES_CLIENT_DEFAUT;
  return {
    acomptePourcent: pourcent(s.acomptePourcent, d.acomptePourcent),
    acompteJoursAvant: entier(s.acompteJoursAvant, 0, 365, d.acompteJoursAvant),
    soldeJoursAvant: entier(s.soldeJoursAvant, 0, 365, d.soldeJoursAvant),
    validiteJours: entier(s.validiteJours, 1, 365, d.validiteJours),
    conditions: texte(s.conditions, d.conditions),
    afficherCuisine: drapeau(s.afficherCuisine, d.afficherCuisine),
    afficherMissions: drapeau(s.afficherMissions, d.afficherMissions),
    numerosMobileMoney: texte(s.numerosMobileMoney, d.numerosMobileMoney),
    compteBancaire: texte(s.compteBancaire, d.compteBancaire),
    tauxTaxe: pourcent(s.tauxTaxe, d.tauxTaxe),
    libelleTaxe: texte(s.libelleTaxe, d.libelleTaxe).trim() || d.libelleTaxe,
  };
}

/** "18 %", "18,9 %": French comma and an ordinary space, as the event file writes its percents. */
export const afficherTaux = (t: number) => `${String(t).replace('.', ',')} %`;
