// The small part of the generator's browser build that the documents use.
declare module 'pdfmake/build/pdfmake.js' {
  interface DocumentSortie {
    getBase64(): Promise<string>;
  }
  interface Pdfmake {
    createPdf(definition: Record<string, unknown>): DocumentSortie;
    addVirtualFileSystem(vfs: Record<string, string>): void;
    setFonts(polices: Record<string, Record<string, string>>): void;
    setUrlAccessPolicy(politique: (url: string) => boolean): void;
  }
  const pdfMake: Pdfmake;
  export default pdfMake;
}

declare module 'pdfmake/build/vfs_fonts.js' {
  const vfs: Record<string, string>;
  export default vfs;
}
