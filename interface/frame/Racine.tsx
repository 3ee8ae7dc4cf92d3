export function Racine() {
  return <div data-testid="accueil">Chargement de KORVAL Festivo Pro...</div>;
}
