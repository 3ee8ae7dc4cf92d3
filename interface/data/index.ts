// Public surface of the data core: formats, module model, the five modules, the local store and the journal.
export * from './modele/index';
export * from './modules/index';
export * from './formats/dates';
export * from './formats/montants';
export * from './formats/references';
export * from './identifiants';
export * from './crypto/sha256';
export * from './store/base';
export * from './store/fiches';
export * from './store/tombstones';
export * from './store/exemples';
export * from './store/lecture';
export { CLE_TOMBSTONES, MAX_TOMBSTONES } from './store/listeTombstones';
export * from './journal/chaine';
export { ajouterJournal, verifierJournal, lireJournalRecent } from './journal/journal';
