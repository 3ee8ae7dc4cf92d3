import { describe, expect, it } from 'vitest';
import { renderToStaticMarkup } from 'react-dom/server';
import { ContexteNavigationReact, type ContexteNavigation } from './contexte';
import { DialogueProtection } from './DialogueProtection';

describe('DialogueProtection', () => {
  it('carries its test hook, accessible name, texts and the two choices', () => {
    const rien = () => {};
    const html = renderToStaticMarkup(
      <ContexteNavigationReact.Provider value={{ continuerSaisie: rien, quitterSansEnregistrer: rien } as unknown as ContexteNavigation}>
        <DialogueProtection />
      </ContexteNavigationReact.Provider>,
    );
    expect(html).toContain('data-testid="modal-protection-nav"');
    expect(html).toContain('aria-label="Quitter le formulaire en cours"');
    expect(html).toContain('aria-modal="true"');
    const texte = html.replace(/<[^>]+>/g, '|');
    for (const attendu of [
      'Modifications non enregistrées',
      'Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?',
      'Continuer la saisie',
      'Quitter sans enregistrer',
    ]) {
      expect(texte).toContain(`|${attendu}|`);
    }
  });
});
