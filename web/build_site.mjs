// Writes the site: node build_site.mjs WEB-DIR WASM BUILT-DIR OUT-DIR. Each file but the page
// (index.html) and its worker (sw.js) is named by the hash of its content, page.a1b2c3d4e5.js,
// and the files that name others name them so; the worker lists the whole set under a
// version that is the hash of the page, which names all the rest. The WebAssembly goes into
// the page's script, so that nothing is fetched and the page opens from disk too: as a string
// of one character a byte, which gzip makes about a fifth smaller than base64, turned into
// the base64 that the page decodes by the browser's btoa. The page's fixed texts, as the
// dialogue's library writes them (BUILT-DIR/texts.js, beside the icons), go into the script
// of what the first question does not need, study.js, which the page loads after it.
// What the first question needs is made small: the script by terser, the style by csso, the
// page's comments left out; every byte of it is on the wire before the first paint. The
// same input gives the same bytes.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { minify as minifyStyle } from "csso";
import { minify as minifyScript } from "terser";

const [webDir, wasmPath, iconDir, outDir] = process.argv.slice(2);
const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 10);

const names = new Map(); // a source file's name -> its name in the site
const written = new Map(); // a site file's name -> its bytes

// Names the file by its content: "style.css" -> "style.<hash>.css".
function hashed(name, bytes) {
  const dot = name.indexOf(".");
  const siteName = `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
  names.set(name, siteName);
  written.set(siteName, bytes);
}

// Writes text with every name in quotes that the site renames in its site name instead.
function renamed(text) {
  let out = text;
  for (const [name, siteName] of names) {
    out = out.split(`"${name}"`).join(`"${siteName}"`);
  }
  return out;
}

const source = (name) => readFileSync(join(webDir, name), "utf8");

hashed("icon.svg", readFileSync(join(webDir, "icon.svg")));
for (const size of [192, 512]) {
  hashed(`icon-${size}.png`, readFileSync(join(iconDir, `icon-${size}.png`)));
}
hashed("manifest.webmanifest", Buffer.from(renamed(source("manifest.webmanifest"))));
hashed("style.css", Buffer.from(minifyStyle(source("style.css")).css));
// What the first question does not need: the review, the table to study and their texts.
const study = await minifyScript(source("study.js"), { compress: { passes: 2 } });
hashed("study.js", Buffer.from(`"use strict";\n${readFileSync(join(iconDir, "texts.js"), "utf8")}${study.code}\n`));
// A string literal of the bytes, each the character of its code, written as UTF-8; escaped
// only where a literal cannot hold it, and a zero before a digit as \x00, not an octal \0.
function byteString(bytes) {
  const escaped = { 0x0a: "\\n", 0x0d: "\\r", 0x22: '\\"', 0x5c: "\\\\" };
  let text = "";
  bytes.forEach((byte, i) => {
    const next = bytes[i + 1];
    text += escaped[byte] ?? (byte === 0 ? (next >= 0x30 && next <= 0x39 ? "\\x00" : "\\0") : String.fromCharCode(byte));
  });
  return `"${text}"`;
}
const wasm = byteString(readFileSync(wasmPath));
const { code } = await minifyScript(renamed(source("page.js")), { compress: { passes: 2 } });
const script = `"use strict";\nvar velkorinWasm = btoa(${wasm});\n${code}\n`;
hashed("page.js", Buffer.from(script));

const page = Buffer.from(renamed(source("index.html")).replace(/<!--.*?-->\n?/gs, ""));
const files = ["./", ...[...written.keys()].sort()];
const worker = source("sw.js")
  .replace('"@VERSION@"', JSON.stringify(hashOf(page)))
  .replace('["@FILES@"]', JSON.stringify(files));
written.set("index.html", page);
written.set("sw.js", Buffer.from(worker));

// The folder holds this version's files and no other.
mkdirSync(outDir, { recursive: true });
for (const old of readdirSync(outDir)) {
  if (!written.has(old)) rmSync(join(outDir, old), { recursive: true });
}
for (const [name, bytes] of written) {
  writeFileSync(join(outDir, name), bytes);
}
