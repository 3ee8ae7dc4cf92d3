// The only countries offered. `deviseAffichee` is what users read and what the profile stores in `devise`.
export interface Pays {
  nom: string;
  code: string;
  indicatif: string;
  devise: string;
  deviseAffichee: string;
}

export const PAYS: readonly Pays[] = [
  { nom: 'Cameroun', code: 'CM', indicatif: '+237', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République centrafricaine', code: 'CF', indicatif: '+236', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République du Congo', code: 'CG', indicatif: '+242', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Gabon', code: 'GA', indicatif: '+241', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Tchad', code: 'TD', indicatif: '+235', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Bénin', code: 'BJ', indicatif: '+229', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Burkina Faso', code: 'BF', indicatif: '+226', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: "Côte d'Ivoire", code: 'CI', indicatif: '+225', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Mali', code: 'ML', indicatif: '+223', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Niger', code: 'NE', indicatif: '+227', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Sénégal', code: 'SN', indicatif: '+221', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Togo', code: 'TG', indicatif: '+228', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'République démocratique du Congo', code: 'CD', indicatif: '+243', devise: 'CDF', deviseAffichee: 'CDF' },
];

const CONGO = PAYS.find((p) => p.code === 'CG')!;

/** An unknown code falls back to the Republic of the Congo. */
export function paysParCode(code: unknown): Pays {
  return PAYS.find((p) => p.code === code) ?? CONGO;
}

/** "{nom} ({indicatif} — {deviseAffichee})" as every country choice shows it. */
export function libellePays(p: Pays): string {
  return `${p.nom} (${p.indicatif} — ${p.deviseAffichee})`;
}

/** Header mentions that choosing a country writes over any edited ones. */
export function mentionsPourPays(p: Pays): string {
  return `${p.nom}\nDevise : ${p.deviseAffichee} (${p.devise})`;
}
