import { describe, expect, it } from 'vitest';
import { lireImage, typeImage } from './image';
import { MESSAGE_IMAGE_ILLISIBLE } from './textes';

const octets = (...n: number[]) => new Uint8Array(n);
const ascii = (t: string) => [...t].map((c) => c.charCodeAt(0));
const PNG = octets(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13);
const fichier = (o: Uint8Array) => ({ arrayBuffer: async () => o.slice().buffer });

describe('image type from the first bytes', () => {
  it.each([
    ['PNG', PNG, 'image/png'],
    ['JPEG', octets(0xff, 0xd8, 0xff, 0xe0, 0, 16), 'image/jpeg'],
    ['WebP', octets(...ascii('RIFF'), 1, 2, 3, 4, ...ascii('WEBPVP8 ')), 'image/webp'],
    ['RIFF that is not WebP', octets(...ascii('RIFF'), 1, 2, 3, 4, ...ascii('WAVEfmt ')), null],
    ['GIF', octets(...ascii('GIF89a')), null],
    ['text renamed .png', octets(...ascii('bonjour')), null],
    ['PNG cut inside its signature', PNG.slice(0, 5), null],
    ['empty file', octets(), null],
  ])('%s', (_nom, o, attendu) => {
    expect(typeImage(o)).toBe(attendu);
  });
});

describe('reading an imported picture', () => {
  it('gives the whole file as a data address, large files included', async () => {
    const grand = new Uint8Array(100_003);
    grand.set(PNG);
    for (let i = PNG.length; i < grand.length; i++) grand[i] = (i * 31) & 0xff;
    const lu = await lireImage(fichier(grand));
    expect(lu.ok).toBe(true);
    if (!lu.ok) return;
    expect(lu.dataUrl.startsWith('data:image/png;base64,')).toBe(true);
    expect(lu.dataUrl.slice('data:image/png;base64,'.length)).toBe(Buffer.from(grand).toString('base64'));
  });

  it.each([
    ['the file cannot be read', { arrayBuffer: () => Promise.reject(new Error('NotReadableError')) }, undefined],
    ['its bytes are no picture', fichier(octets(...ascii('%PDF-1.7'))), undefined],
    ['the decoder refuses it', fichier(PNG), async () => false],
    ['the decoder fails', fichier(PNG), () => Promise.reject(new Error('décodage'))],
  ])('fails with the French sentence when %s', async (_cas, f, decoder) => {
    expect(await lireImage(f, decoder)).toEqual({ ok: false, message: MESSAGE_IMAGE_ILLISIBLE });
  });
});
