import { useEffect, useState } from 'react';
import { choisirDisposition, type Disposition } from './disposition';

export const CLASSE_TELEPHONE = 'korval-apk-phone';

function mesurer(): Disposition {
  const grossier = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  return choisirDisposition({ largeur: window.innerWidth, hauteur: window.innerHeight, pointeurGrossier: grossier });
}

/** The layout in use, kept on the root element as a class so the style sheet follows the same rule. */
export function useDisposition(): Disposition {
  const [disposition, setDisposition] = useState<Disposition>(mesurer);
  useEffect(() => {
    const maj = () => setDisposition(mesurer());
    window.addEventListener('resize', maj);
    window.addEventListener('orientationchange', maj);
    return () => {
      window.removeEventListener('resize', maj);
      window.removeEventListener('orientationchange', maj);
    };
  }, []);
  useEffect(() => {
    document.documentElement.classList.toggle(CLASSE_TELEPHONE, disposition === 'telephone');
  }, [disposition]);
  return disposition;
}
