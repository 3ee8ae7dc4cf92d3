import { PAYS, libellePays } from '../../data/profil/pays';

/** The one country choice, shown as "{nom} ({indicatif} — {deviseAffichee})" wherever a country is picked. */
export function ChoixPays({ code, onChange, testId }: { code: string; onChange(code: string): void; testId: string }) {
  return (
    <select data-testid={testId} value={code} onChange={(e) => onChange(e.target.value)}>
      {PAYS.map((p) => (
        <option key={p.code} value={p.code}>
          {libellePays(p)}
        </option>
      ))}
    </select>
  );
}
