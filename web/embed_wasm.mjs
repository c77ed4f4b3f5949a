// Writes the quiz's WebAssembly as a script for the page, WASM OUT: the page hands the bytes
// to the module itself, so nothing is fetched and the page opens from disk too.
import { readFileSync, writeFileSync } from "node:fs";

const [wasm, out] = process.argv.slice(2);
const base64 = readFileSync(wasm).toString("base64");
writeFileSync(out, `"use strict";\nvar velkorinWasm = "${base64}";\n`);
