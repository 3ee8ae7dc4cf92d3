// Owner creation: the account, the first profile and the INITIALISATION entry land together or not at all.
import { uuidV4 } from '../data/identifiants';
import { ajouterJournal } from '../data/journal/journal';
import { base } from '../data/store/base';
import type { Structure } from '../data/profil/structure';
import { deriverEmpreinte, genererSel } from './derivation';

export interface CompteProprietaire {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: 'proprietaire';
  sel_hex: string;
  pin_hash_hex: string;
  actif: true;
  cree_le: string;
}

export async function construireProprietaire(identifiant: string, pin: string, structure: Structure): Promise<CompteProprietaire> {
  const id = identifiant.trim();
  const sel = genererSel();
  return {
    id: uuidV4(),
    identifiant: id,
    nom_affiche: id,
    nom_complet: structure.signataireNom.trim() || id,
    role: 'proprietaire',
    sel_hex: sel,
    pin_hash_hex: await deriverEmpreinte(pin, sel),
    actif: true,
    cree_le: new Date().toISOString(),
  };
}

export async function creerProprietaire(identifiant: string, pin: string, structure: Structure): Promise<CompteProprietaire> {
  // Derive before the transaction: IndexedDB would commit it while we await the key derivation.
  const compte = await construireProprietaire(identifiant, pin, structure);
  const db = base();
  await db.transaction('rw', ['comptes', 'parametres', 'journal'], async () => {
    await db.table('comptes').add(compte);
    await db.table('parametres').put({ cle: 'structure', valeur: structure });
    await ajouterJournal(compte.identifiant, 'INITIALISATION', 'appareil_maitre', structure.nomOrganisme);
  });
  return compte;
}
