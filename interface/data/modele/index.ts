// Everything the screens need from the module model, in one import.
export * from './types.ts';
export * from './nombres.ts';
export * from './valeurs.ts';
export * from './indicateurs.ts';
export * from './cleAffichage.ts';
export * from './reference.ts';
export * from './validation.ts';
export * from './statut.ts';
export * from './champs.ts';
