import type { Texte } from './contenu';

export function TexteRiche({ texte }: { texte: Texte }) {
  return <>{texte.map((m, i) => (m.gras ? <b key={i}>{m.texte}</b> : <span key={i}>{m.texte}</span>))}</>;
}
