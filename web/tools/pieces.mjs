// Makes web/src/pieces/*.png, the first board's pieces: chessground's cburnett pieces (SVG, GPL-2.0-or-later)
// drawn by Debian's Chromium at SIZE pixels a side. The board the head's script draws before the first
// paint shows these raster images, which the browser decodes off the page's thread, where each SVG image
// is a document of its own to parse and lay out on it; chessground's board shows the SVG pieces.
// node web/tools/pieces.mjs [SIZE]   (CHROMIUM names another browser)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const size = Number(process.argv[2] ?? 128);
const out = join(web, 'src/pieces');
const css = readFileSync(join(web, 'node_modules/@lichess-org/chessground/assets/chessground.cburnett.css'), 'utf8');
const pieces = [...css.matchAll(/piece\.(\w+)\.(\w+) \{\s*background-image: url\('(data:image\/svg\+xml;base64,[^']+)'\)/g)];
if (pieces.length !== 12) throw new Error(`${pieces.length} pieces found in chessground's cburnett set, not 12`);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
});
try {
  const page = await browser.newPage();
  mkdirSync(out, { recursive: true });
  for (const [, role, colour, svg] of pieces) {
    const png = await page.evaluate(async (url, side) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = side;
      canvas.getContext('2d').drawImage(image, 0, 0, side, side);
      return canvas.toDataURL('image/png').split(',')[1];
    }, svg, size);
    writeFileSync(join(out, `${colour}-${role}.png`), Buffer.from(png, 'base64'));
  }
} finally {
  await browser.close();
}
console.log(`12 pieces of ${size} pixels in ${out}`);
