// Navigation state of the root as a pure reducer: every screen change, the unsaved-changes guard and the history
// go through here, so the rules can be checked without a browser. Side effects of arriving on a screen (recount,
// loading the journal, scrolling) are keyed on `visite` by the root.
import type { Droits } from '../../access/droits';
import { ecranAutorise } from './acces';
import { depiler, empilerSiDifferent, entreeCourante } from './historique';
import type { CleEcran, EntreeNavigation, IntentionNavigation } from './types';

export interface EtatNavigation {
  ecran: CleEcran;
  moduleId: string;
  historique: EntreeNavigation[];
  dirty: boolean;
  sousVue: string;
  navigationEnAttente: IntentionNavigation | null;
  tiroirModules: boolean;
  tiroirPlus: boolean;
  /** Incremented on every arrival on a screen (including back), never on a refused or held action. */
  visite: number;
}

export const SOUS_VUE_LISTE = 'liste';

export function etatNavigationInitial(premierModule: string): EtatNavigation {
  return {
    ecran: 'accueil',
    moduleId: premierModule,
    historique: [],
    dirty: false,
    sousVue: SOUS_VUE_LISTE,
    navigationEnAttente: null,
    tiroirModules: false,
    tiroirPlus: false,
    visite: 0,
  };
}

export type ActionNavigation =
  | { type: 'naviguer'; intention: IntentionNavigation; droits: Droits; collaborateur: boolean }
  | { type: 'continuer-saisie' }
  | { type: 'quitter-sans-enregistrer' }
  | { type: 'retour-historique' }
  | { type: 'basculer-tiroir'; tiroir: 'modules' | 'plus' }
  | { type: 'fermer-tiroirs' }
  | { type: 'dirty'; valeur: boolean }
  | { type: 'sous-vue'; valeur: string }
  | { type: 'ouvrir-accueil' };

function fermerTiroirs(e: EtatNavigation): EtatNavigation {
  return e.tiroirModules || e.tiroirPlus ? { ...e, tiroirModules: false, tiroirPlus: false } : e;
}

function arriver(e: EtatNavigation, ecran: CleEcran, moduleId: string, historique: EntreeNavigation[]): EtatNavigation {
  return {
    ...e,
    ecran,
    moduleId,
    historique,
    dirty: false,
    sousVue: SOUS_VUE_LISTE,
    tiroirModules: false,
    tiroirPlus: false,
    visite: e.visite + 1,
  };
}

/** Runs an intention that has already passed the rights check and the guard. */
export function appliquerIntention(e: EtatNavigation, intention: IntentionNavigation): EtatNavigation {
  const courante = entreeCourante(e.ecran, e.moduleId);
  if (intention.type === 'module') {
    const cible: EntreeNavigation = { ecran: 'module', moduleId: intention.moduleId };
    return arriver(e, 'module', intention.moduleId, empilerSiDifferent(e.historique, courante, cible));
  }
  const historique =
    intention.reinitialiser || intention.ecran === 'accueil'
      ? []
      : empilerSiDifferent(e.historique, courante, entreeCourante(intention.ecran, e.moduleId));
  return arriver(e, intention.ecran, e.moduleId, historique);
}

/** A form with unsaved changes holds the action back behind the dialog instead of losing the input silently. */
export function estProtege(e: EtatNavigation): boolean {
  return e.ecran === 'module' && e.dirty;
}

export function reduireNavigation(e: EtatNavigation, a: ActionNavigation): EtatNavigation {
  switch (a.type) {
    case 'naviguer': {
      if (a.intention.type === 'ecran' && !ecranAutorise(a.intention.ecran, a.droits, a.collaborateur)) return e;
      if (estProtege(e)) return { ...fermerTiroirs(e), navigationEnAttente: a.intention };
      return appliquerIntention(e, a.intention);
    }
    case 'continuer-saisie':
      return e.navigationEnAttente ? { ...e, navigationEnAttente: null } : e;
    case 'quitter-sans-enregistrer': {
      const tenue = e.navigationEnAttente;
      if (!tenue) return e;
      return appliquerIntention({ ...e, navigationEnAttente: null, dirty: false }, tenue);
    }
    case 'retour-historique': {
      const r = depiler(e.historique, entreeCourante(e.ecran, e.moduleId));
      if (!r) return e;
      const moduleId = r.entree.ecran === 'module' && r.entree.moduleId ? r.entree.moduleId : e.moduleId;
      return arriver(e, r.entree.ecran, moduleId, r.pile);
    }
    case 'basculer-tiroir':
      return a.tiroir === 'modules'
        ? { ...e, tiroirModules: !e.tiroirModules, tiroirPlus: false }
        : { ...e, tiroirPlus: !e.tiroirPlus, tiroirModules: false };
    case 'fermer-tiroirs':
      return fermerTiroirs(e);
    case 'dirty':
      return e.dirty === a.valeur ? e : { ...e, dirty: a.valeur };
    case 'sous-vue':
      return e.sousVue === a.valeur ? e : { ...e, sousVue: a.valeur };
    case 'ouvrir-accueil':
      return { ...arriver(e, 'accueil', e.moduleId, []), navigationEnAttente: null };
  }
}
