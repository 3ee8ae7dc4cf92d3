// Everything the screens need from the module model, in one import.
export * from './types';
export * from './nombres';
export * from './valeurs';
export * from './indicateurs';
export * from './cleAffichage';
export * from './reference';
export * from './validation';
export * from './statut';
export * from './champs';
