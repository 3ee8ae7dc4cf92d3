import { describe, expect, it } from 'vitest';
import { deriverHorsPage, type ReponseDerivation, type TravailleurDerivation } from './pbkdf2HorsPage';

/** A stand-in worker that answers the demand with `reponse` (or fails the way `reponse` says). */
function faux(reponse: ReponseDerivation | 'erreur' | 'message illisible' | 'envoi impossible') {
  const w: TravailleurDerivation & { termine: boolean } = {
    onmessage: null,
    onerror: null,
    onmessageerror: null,
    termine: false,
    terminate() {
      w.termine = true;
    },
    postMessage() {
      if (reponse === 'envoi impossible') throw new DOMException('clone', 'DataCloneError');
      queueMicrotask(() => {
        if (reponse === 'erreur') w.onerror?.(new Event('error') as ErrorEvent);
        else if (reponse === 'message illisible') w.onmessageerror?.(new MessageEvent('messageerror'));
        else w.onmessage?.(new MessageEvent('message', { data: reponse }));
      });
    },
  };
  return w;
}

describe('dérivation hors de la page', () => {
  const demande = { secret: '112233', sel: new Uint8Array(16), iterations: 10 };

  it('rend les octets du fil, ou null pour dériver dans la page ; le fil est toujours arrêté', async () => {
    const octets = Uint8Array.of(1, 2, 3);
    const cas: [Parameters<typeof faux>[0], Uint8Array | null][] = [
      [{ ok: true, octets }, octets],
      [{ ok: false, message: 'x' }, null],
      ['erreur', null],
      ['message illisible', null],
      ['envoi impossible', null],
    ];
    for (const [reponse, attendu] of cas) {
      const w = faux(reponse);
      expect(await deriverHorsPage(demande, () => w)).toEqual(attendu);
      expect(w.termine).toBe(true);
    }
  });

  it('sans Worker possible, rend null', async () => {
    expect(
      await deriverHorsPage(demande, () => {
        throw new Error('Web Worker indisponible');
      }),
    ).toBeNull();
  });
});
