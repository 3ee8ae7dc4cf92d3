import { describe, expect, it } from 'vitest';
import { droitsDuRole } from '../../access/droits';
import { etatNavigationInitial, reduireNavigation, type ActionNavigation, type EtatNavigation } from './etat';
import type { CleEcran, IntentionNavigation } from './types';

const proprietaire = droitsDuRole('proprietaire');

function jouer(actions: ActionNavigation[], depart = etatNavigationInitial('module1')): EtatNavigation {
  return actions.reduce(reduireNavigation, depart);
}
const vers = (ecran: CleEcran, reinitialiser = false, droits = proprietaire, collaborateur = false): ActionNavigation => ({
  type: 'naviguer',
  intention: { type: 'ecran', ecran, reinitialiser },
  droits,
  collaborateur,
});
const module = (moduleId: string): ActionNavigation => ({
  type: 'naviguer',
  intention: { type: 'module', moduleId },
  droits: proprietaire,
  collaborateur: false,
});
const retour: ActionNavigation = { type: 'retour-historique' };

describe('navigation and back', () => {
  it('dashboard → module → settings, back twice returns to the module then the dashboard', () => {
    const aller = jouer([module('module2'), vers('parametres')]);
    expect(aller.historique).toEqual([{ ecran: 'accueil' }, { ecran: 'module', moduleId: 'module2' }]);
    const une = reduireNavigation(aller, retour);
    expect([une.ecran, une.moduleId]).toEqual(['module', 'module2']);
    const deux = reduireNavigation(une, retour);
    expect(deux.ecran).toBe('accueil');
    expect(deux.historique).toEqual([]);
    expect(reduireNavigation(deux, retour)).toBe(deux);
  });

  it('opening the same screen twice adds one entry only', () => {
    const e = jouer([vers('aide'), vers('aide')]);
    expect(e.historique).toEqual([{ ecran: 'accueil' }]);
  });

  it('going home or resetting empties the history', () => {
    expect(jouer([module('module1'), vers('aide'), vers('accueil')]).historique).toEqual([]);
    expect(jouer([module('module1'), vers('apropos', true)]).historique).toEqual([]);
  });

  it('arriving closes the drawers and returns the module to its list', () => {
    const e = jouer([{ type: 'basculer-tiroir', tiroir: 'modules' }, { type: 'sous-vue', valeur: 'formulaire' }, module('module4')]);
    expect([e.tiroirModules, e.tiroirPlus, e.sousVue]).toEqual([false, false, 'liste']);
  });
});

describe('rights', () => {
  const operateur = droitsDuRole('operateur');
  it.each<[CleEcran, boolean, boolean]>([
    ['equipe', false, false],
    ['journal', false, false],
    ['parametres', false, false],
    ['aide', false, true],
    ['formation', false, true],
  ])('an operator asking for %s (collaborator %s) moves: %s', (ecran, collaborateur, bouge) => {
    const depart = etatNavigationInitial('module1');
    const e = reduireNavigation(depart, vers(ecran, false, operateur, collaborateur));
    expect(e !== depart).toBe(bouge);
  });

  it.each<CleEcran>(['equipe', 'journal', 'parametres'])('a collaborator owner never reaches %s', (ecran) => {
    const depart = etatNavigationInitial('module1');
    expect(reduireNavigation(depart, vers(ecran, false, proprietaire, true))).toBe(depart);
  });
});

describe('unsaved-changes guard', () => {
  const sale = jouer([module('module1'), { type: 'dirty', valeur: true }, { type: 'basculer-tiroir', tiroir: 'plus' }]);
  const autre: IntentionNavigation = { type: 'module', moduleId: 'module3' };

  it('holds the action and closes the drawers', () => {
    const e = reduireNavigation(sale, module('module3'));
    expect(e.navigationEnAttente).toEqual(autre);
    expect([e.ecran, e.moduleId, e.dirty, e.tiroirPlus]).toEqual(['module', 'module1', true, false]);
    expect(e.visite).toBe(sale.visite);
  });

  it('"continue" drops the held action and keeps the form dirty', () => {
    const e = jouer([module('module3'), { type: 'continuer-saisie' }], sale);
    expect([e.navigationEnAttente, e.moduleId, e.dirty]).toEqual([null, 'module1', true]);
  });

  it('"leave" clears dirty and runs the held action', () => {
    const e = jouer([module('module3'), { type: 'quitter-sans-enregistrer' }], sale);
    expect([e.navigationEnAttente, e.moduleId, e.dirty]).toEqual([null, 'module3', false]);
    expect(e.historique.at(-1)).toEqual({ ecran: 'module', moduleId: 'module1' });
  });

  it('a refused screen is refused before the guard', () => {
    const e = reduireNavigation(sale, vers('equipe', false, droitsDuRole('lecteur')));
    expect(e).toBe(sale);
  });
});
