// Training as a learner goes through it on the real host: isolated training records, the marked quiz, the module
// certificate and the diploma saved as PDFs and read back with poppler.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';
import { enveloppe } from './support/base.mjs';

const ARTEFACTS = join(import.meta.dirname, '..', 'test-results', 'formation');
/** Index of the correct option of q1…q5, in the order the options are shown. */
const JUSTES = [0, 1, 1, 0, 1];

const evenementReel = {
  ...enveloppe('ev-reel', '2026-01-01T00:00:00.000Z'),
  numero_evenement: 'EVE-2026-0001',
  client_nom: 'Famille Réelle',
  date_evenement: '12/12/2026',
  statut: 'Confirmé',
};

async function ouvrirFormation(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Formation' }).click();
  await expect(page.getByTestId('ecran-formation')).toBeVisible();
}

/** Answers the first `bonnes` questions right and the others wrong, then submits. */
async function repondre(page: Page, moduleId: string, bonnes: number): Promise<void> {
  await page.getByTestId(`evaluer-${moduleId}`).click();
  const quiz = page.getByTestId('quiz-formation');
  for (let i = 0; i < 5; i++) {
    const choix = i < bonnes ? JUSTES[i] : (JUSTES[i] + 1) % 3;
    await quiz
      .getByTestId(`question-q${i + 1}`)
      .getByRole('radio')
      .nth(choix)
      .check();
  }
  await page.getByTestId('soumettre-quiz-formation').click();
  await expect(quiz).toHaveCount(0);
}

/** Saves the title shown in the dialog; returns the saved file's path. */
async function telecharger(page: Page): Promise<string> {
  const dialogue = page.getByRole('dialog', { name: 'Titre officiel KORVAL' });
  await dialogue.getByRole('button', { name: 'Télécharger en PDF officiel' }).click();
  const message = dialogue.getByTestId('message-titre');
  await expect(message).toContainText('Fichier enregistré dans : ', { timeout: 30_000 });
  const chemin = ((await message.textContent()) ?? '').replace('Fichier enregistré dans : ', '');
  expect(existsSync(chemin), chemin).toBe(true);
  return chemin;
}

function regarder(chemin: string, nom: string): string {
  mkdirSync(ARTEFACTS, { recursive: true });
  execFileSync('pdftoppm', ['-png', '-r', '70', '-singlefile', chemin, join(ARTEFACTS, nom)]);
  return execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
}

test.use({ viewport: { width: 1366, height: 900 } });

test('training records stay apart; a module passed at 16/20 gives its certificate PDF', async ({ page, hote }) => {
  await ouvrirAvecCompte(page, hote.url, { evenements: [evenementReel] });
  await expect(page.getByTestId('total-enregistrements')).toHaveText('1');

  // From the form, into training mode: the draft goes under the training key.
  await page.getByTestId('acces-module1').click();
  await page.getByTestId('ajouter-module1').click();
  await page.screenshot({ path: join(ARTEFACTS, 'formulaire-1366.png') });
  await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
  await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
  await expect(page.getByTestId('comptage-module1')).toHaveText('0 élément');
  await page.getByTestId('ajouter-module1').click();
  await page.getByTestId('champ-client_nom').fill('Famille Exercice');
  const brouillons = await page.evaluate(() => [
    localStorage.getItem('korval-draft-module1-form'),
    localStorage.getItem('korval-draft-module1-op'),
  ]);
  expect(brouillons[0]).toContain('Famille Exercice');
  expect(brouillons[1] ?? '').not.toContain('Famille Exercice');
  await page.getByTestId('champ-telephone_client').fill('+242 06 111 22 33');
  await page.getByTestId('champ-quantite').fill('10');
  await page.getByTestId('champ-prix_unitaire').fill('1000');
  await page.getByTestId('champ-montant_verse').fill('5000');
  await page.getByTestId('champ-lieu_reception').fill('Salle école');
  await page.getByTestId('champ-lieu_reception').press('Enter');
  await expect(page.getByTestId('message-info-module')).toContainText('Enregistrement créé avec succès.');
  await expect(page.getByTestId('comptage-module1')).toHaveText('1 élément');
  await expect(page.getByTestId('liste-module1')).toContainText('Famille Exercice');

  // Back to real work: the exercise is in neither the list nor the dashboard total.
  await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
  await expect(page.getByText('Mode formation — Données fictives isolées')).toHaveCount(0);
  await expect(page.getByTestId('liste-module1')).toContainText('Famille Réelle');
  await expect(page.getByTestId('liste-module1')).not.toContainText('Famille Exercice');
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Accueil' }).click();
  await expect(page.getByTestId('total-enregistrements')).toHaveText('1');

  await ouvrirFormation(page);
  const carte = page.getByTestId('formation-module1');
  await expect(carte).toContainText("Fiches d'entraînement créées : 1 · Note : À évaluer");
  await expect(page.getByTestId('badge-module1')).toHaveText('À commencer');
  await page.screenshot({ path: join(ARTEFACTS, 'formation-1366.png'), fullPage: true });

  // A quiz submitted incomplete stays open; one cancelled half-way stores nothing.
  await page.getByTestId('evaluer-module2').click();
  await page.getByTestId('question-q1').getByRole('radio').first().check();
  await page.getByTestId('soumettre-quiz-formation').click();
  await expect(page.getByTestId('erreur-quiz-formation')).toHaveText(
    "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
  );
  await expect(page.getByTestId('quiz-formation')).toBeVisible();
  await page.screenshot({ path: join(ARTEFACTS, 'quiz-1366.png') });
  await page.getByTestId('quiz-formation').getByRole('button', { name: 'Annuler' }).click();

  await repondre(page, 'module1', 3);
  await expect(page.getByTestId('message-formation')).toContainText(
    'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez. Réponses à revoir : questions 4 et 5.',
  );
  await expect(page.getByTestId('badge-module1')).toHaveText('À reprendre');
  await expect(page.getByTestId('certificat-module1')).toHaveCount(0);
  await repondre(page, 'module1', 4);
  await expect(page.getByTestId('message-formation')).toContainText(
    'Évaluation réussie pour « Événements, devis et acomptes » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !',
  );
  await expect(carte).toContainText('Note : 16/20');
  await expect(page.getByTestId('progression-formation')).toContainText(
    'Progression : 1 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).',
  );

  // Stored after a reload; the cancelled quiz left no row.
  await page.reload();
  await ouvrirFormation(page);
  await expect(page.getByTestId('badge-module1')).toHaveText('Réussi');
  await expect(page.getByTestId('badge-module2')).toHaveText('À commencer');

  await page.getByTestId('certificat-module1').click();
  const dialogue = page.getByRole('dialog', { name: 'Titre officiel KORVAL' });
  await expect(dialogue.getByRole('heading', { name: 'Certificat de réussite KORVAL' })).toBeVisible();
  await expect(dialogue).toContainText('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
  await page.screenshot({ path: join(ARTEFACTS, 'apercu-certificat-1366.png') });
  const chemin = await telecharger(page);
  expect(chemin).toMatch(/[/\\]Certificat-KORVAL-CERT-FSV-MODULE1-\d{4}\.pdf$/);
  const texte = regarder(chemin, 'certificat');
  expect(texte).toContain('Awa Mbemba');
  expect(texte).toContain('Événements, devis et acomptes — Note 16/20');
  expect(texte.replace(/\s+/g, ' ')).toContain('avec la note vérifiée de 16/20 (seuil requis : 14/20).');
  expect(texte).toMatch(/Réf\. CERT-FSV-MODULE1-\d{4} · Page 1 \/ 1/);
});

test('five modules passed offer the diploma, with a new reference at each opening', async ({ page, hote }) => {
  await ouvrirAvecCompte(page, hote.url);
  await ouvrirFormation(page);
  for (const id of ['module1', 'module2', 'module3', 'module4', 'module5']) {
    await expect(page.getByTestId('carte-diplome')).toHaveCount(0);
    await repondre(page, id, id === 'module3' ? 4 : 5);
  }
  await expect(page.getByTestId('carte-diplome')).toContainText('Tous les 5 modules ont atteint le seuil de 14/20.');

  const reference = async () => {
    await page.getByRole('button', { name: 'Ouvrir le diplôme officiel KORVAL' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Titre officiel KORVAL' });
    await expect(dialogue.getByRole('heading', { name: 'Diplôme officiel KORVAL', exact: true })).toBeVisible();
    const ref = ((await dialogue.getByText(/^Réf\. : /).textContent()) ?? '').replace('Réf. : ', '');
    expect(ref).toMatch(/^DIPL-FSV-\d{4}$/);
    return ref;
  };
  const premiere = await reference();
  await page.getByRole('dialog', { name: 'Titre officiel KORVAL' }).getByRole('button', { name: 'Fermer' }).click();
  const seconde = await reference();
  expect(seconde).not.toBe(premiere);

  const chemin = await telecharger(page);
  expect(chemin.endsWith(`Diplome-KORVAL-${seconde}.pdf`)).toBe(true);
  const texte = regarder(chemin, 'diplome');
  expect(texte).toContain('DIPLÔME OFFICIEL KORVAL DE FIN DE FORMATION');
  expect(texte).toContain('Intégralité des 5 modules métier');
  expect(texte).toContain('Awa Mbemba');
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  test('the training screen and the title preview fit the width', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    await page.getByRole('button', { name: 'Modules', exact: true }).click();
    await page.getByTestId('drawer-modules').getByRole('button', { name: 'Formation' }).click();
    await expect(page.getByTestId('ecran-formation')).toBeVisible();
    await repondre(page, 'module1', 5);
    await page.screenshot({ path: join(ARTEFACTS, 'formation-390.png'), fullPage: true });
    await page.getByTestId('certificat-module1').click();
    await expect(page.getByTestId('apercu-titre')).toBeVisible();
    await page.screenshot({ path: join(ARTEFACTS, 'apercu-certificat-390.png') });
    const largeur = await page.evaluate(() => document.documentElement.scrollWidth);
    expect(largeur).toBeLessThanOrEqual(390);
  });
});
