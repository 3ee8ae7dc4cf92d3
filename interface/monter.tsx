import { createRoot } from 'react-dom/client';
import { Racine } from './frame/Racine';

export function monter(racine: HTMLElement): void {
  createRoot(racine).render(<Racine />);
}
