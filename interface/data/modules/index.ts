// The module list, in the fixed order that navigation, counts, backups, packages and snapshots follow.
import type { DefinitionModule } from '../modele/types.ts';
import { module1 } from './module1.ts';
import { module2 } from './module2.ts';
import { module3 } from './module3.ts';
import { module4 } from './module4.ts';
import { module5 } from './module5.ts';

export const MODULES: DefinitionModule[] = [module1, module2, module3, module4, module5];

export function moduleParId(id: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.id === id);
}

export function moduleParTable(table: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.table === table);
}

export const TABLES_MODULES: readonly string[] = MODULES.map((m) => m.table);

export { module1, module2, module3, module4, module5 };
