import { describe, expect, it } from 'vitest';
import { corpsInvocation, SEUIL_TEXTE_BRUT, trouverJeton, type JetonTrouve, type SourcesJeton } from './pont';

const J = 'a1'.repeat(32);
const AUTRE = 'b2'.repeat(32);
const sources = (s: Partial<SourcesJeton>): SourcesJeton => ({ meta: null, hote: '127.0.0.1', recherche: '', garde: null, ...s });
const trouve = (jeton: string | null, garder = false, rechercheSansJeton: string | null = null): JetonTrouve => ({
  jeton,
  garder,
  rechercheSansJeton,
});

describe('jeton du pont', () => {
  it.each<[string, Partial<SourcesJeton>, JetonTrouve]>([
    ['la fenêtre le met dans la page', { meta: J, hote: 'localhost', recherche: `?pont=${AUTRE}` }, trouve(J)],
    ['méta malformée : aucun pont', { meta: 'x'.repeat(64), garde: J }, trouve(null)],
    ['adresse du fichier : gardé pour l’onglet, retiré de l’adresse', { recherche: `?pont=${J}` }, trouve(J, true, '')],
    ['les autres paramètres restent', { hote: 'localhost', recherche: `?invite=ABC&pont=${J}` }, trouve(J, true, '?invite=ABC')],
    ['le jeton de l’adresse remplace celui gardé (hôte redémarré)', { recherche: `?pont=${J}`, garde: AUTRE }, trouve(J, true, '')],
    ['rechargement : celui gardé', { garde: J }, trouve(J)],
    ['jeton malformé dans l’adresse : retiré, celui gardé sert', { recherche: '?pont=%3Cscript%3E', garde: J }, trouve(J, false, '')],
    ['jeton en majuscules refusé', { recherche: `?pont=${J.toUpperCase()}` }, trouve(null, false, '')],
    [
      'sous un autre nom (une page d’un réseau) : ni adresse ni onglet',
      { hote: 'traiteur.lan', recherche: `?pont=${J}`, garde: J },
      trouve(null),
    ],
    ['navigateur ordinaire', {}, trouve(null)],
  ])('%s', (_, s, attendu) => {
    expect(trouverJeton(sources(s))).toEqual(attendu);
  });
});

describe('corps d’un appel', () => {
  it('porte un texte de plus de 64 Kio tel quel après la première ligne, les autres arguments dans l’enveloppe', () => {
    expect(corpsInvocation('etat_serveur_wifi', { a: 'x' })).toBe('{"commande":"etat_serveur_wifi","args":{"a":"x"}}');
    const grand = `{"t":"${'é"\n'.repeat(SEUIL_TEXTE_BRUT)}"}`;
    const moyen = 'm'.repeat(SEUIL_TEXTE_BRUT);
    const corps = corpsInvocation('demarrer_serveur_wifi', { port: 0, petit: moyen, snapshotJson: grand });
    const saut = corps.indexOf('\n');
    expect(JSON.parse(corps.slice(0, saut))).toEqual({
      commande: 'demarrer_serveur_wifi',
      args: { port: 0, petit: moyen },
      texte: 'snapshotJson',
    });
    expect(corps.slice(saut + 1)).toBe(grand);
  });
});
