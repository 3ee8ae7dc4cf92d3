// House rules for the interface: the recommended JavaScript and TypeScript checks, React's rules of hooks, and the
// layering of the interface's rooms (the "pieces" rule below).
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';
import { pieces } from './interface/tools/eslint-pieces.js';

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/**',
      '**/dist/**',
      'build*/**',
      'test-results/**',
      'playwright-report/**',
      'interface/access/pbkdf2Compression.ts',
    ],
  },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['interface/**/*.{ts,tsx,js,mjs}', 'e2e/**/*.ts', 'bench/**/*.{ts,tsx,mjs}'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
    plugins: { maison: { rules: { pieces } }, 'react-hooks': reactHooks },
    rules: {
      'maison/pieces': 'error',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      // Unused names are errors, except the ones marked as deliberately unused.
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
      // Empty catch blocks carry a comment saying why the failure is harmless.
      'no-empty': ['error', { allowEmptyCatch: false }],
    },
  },
  {
    // Node-side scripts and configuration.
    files: ['interface/tools/**', 'interface/vite.config.ts', 'interface/**/*.gen.mjs', 'eslint.config.js'],
    languageOptions: { globals: { process: 'readonly', console: 'readonly', URL: 'readonly' } },
  },
);
