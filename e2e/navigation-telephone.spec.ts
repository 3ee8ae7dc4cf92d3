// The phone's bottom bar and its drawers, pressed as a finger does on the real host in Chromium.
import { test, expect } from './hote';
import { ouvrirAvecCompte } from './parcours';

test.describe('phone drawers', () => {
  test.use({ viewport: { width: 390, height: 820 }, hasTouch: true, isMobile: true });

  test('"Modules" and "Plus" stay pressable over an open drawer and toggle', async ({ page, hote }) => {
    await ouvrirAvecCompte(page, hote.url);
    const modules = page.getByRole('button', { name: 'Modules', exact: true });
    const plus = page.getByRole('navigation', { name: 'Modules principaux' }).getByRole('button', { name: 'Plus' });
    const tiroirModules = page.getByTestId('drawer-modules');
    const tiroirPlus = page.getByTestId('drawer-plus');
    /** Presses the centre of a button as a finger would, after checking that the button itself is what lies there. */
    const presser = async (bouton: typeof modules) => {
      const b = (await bouton.boundingBox())!;
      const [x, y] = [b.x + b.width / 2, b.y + b.height / 2];
      const dessus = await bouton.evaluate((el, p) => el.contains(document.elementFromPoint(p.x, p.y)), { x, y });
      expect(dessus).toBe(true);
      await page.mouse.click(x, y);
    };

    await presser(modules);
    await expect(tiroirModules).toBeVisible();
    await presser(modules);
    await expect(tiroirModules).toHaveCount(0);

    await presser(modules);
    await presser(plus);
    await expect(tiroirPlus).toBeVisible();
    await expect(tiroirModules).toHaveCount(0);
    await presser(modules);
    await expect(tiroirModules).toBeVisible();
    await expect(tiroirPlus).toHaveCount(0);
    await presser(modules);
    await presser(plus);
    await presser(plus);
    await expect(tiroirPlus).toHaveCount(0);
  });
});
