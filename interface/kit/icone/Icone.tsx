// Icons are plain SVG files beside the page, drawn as images: they cost nothing in the script bundle and the dark
// theme lightens them with a filter (see styles).
export interface ProprietesIcone {
  nom: string;
  taille?: number;
  className?: string;
}

export function cheminIcone(nom: string): string {
  return `icones/${nom.endsWith('.svg') ? nom : `${nom}.svg`}`;
}

export function Icone({ nom, taille = 20, className }: ProprietesIcone) {
  return (
    <img
      src={cheminIcone(nom)}
      width={taille}
      height={taille}
      alt=""
      aria-hidden="true"
      draggable={false}
      className={className ? `korval-icone ${className}` : 'korval-icone'}
    />
  );
}
