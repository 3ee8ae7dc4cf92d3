import { useEffect, useState } from 'react';

/** Window width, followed on resize and orientation change (the form's row layout depends on it). */
export function useLargeur(): number {
  const [largeur, setLargeur] = useState(() => (typeof window === 'undefined' ? 1024 : window.innerWidth));
  useEffect(() => {
    const maj = () => setLargeur(window.innerWidth);
    window.addEventListener('resize', maj);
    window.addEventListener('orientationchange', maj);
    return () => {
      window.removeEventListener('resize', maj);
      window.removeEventListener('orientationchange', maj);
    };
  }, []);
  return largeur;
}
