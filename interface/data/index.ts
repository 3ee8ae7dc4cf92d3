// Public surface of the data core: formats, module model, the five modules, the local store and the journal.
export * from './modele/index.ts';
export * from './modules/index.ts';
export * from './formats/dates.ts';
export * from './formats/montants.ts';
export * from './formats/references.ts';
export * from './identifiants.ts';
export * from './crypto/sha256.ts';
export * from './store/base.ts';
export * from './store/fiches.ts';
export * from './store/tombstones.ts';
export * from './store/exemples.ts';
export * from './store/lecture.ts';
export { CLE_TOMBSTONES, MAX_TOMBSTONES } from './store/listeTombstones.ts';
export * from './journal/chaine.ts';
export { ajouterJournal, verifierJournal, lireJournalRecent } from './journal/journal.ts';
