// The web page as a learner meets it, in headless Chromium: served from 127.0.0.1 and opened
// from disk, answered by buttons, by typing and by pastes, its transcripts checked by the
// dialogue's rules; its weight in bytes, nodes and heap; its failures said in Slovak; axe and
// Lighthouse. What depends on the machine's speed, the page's timings, is measured by the
// page's benchmark (bench/web/page_bench.mjs), not here.
// Usage: node page_test.mjs SITE-DIR TRANSCRIPT-TOOL OUT-DIR WASM
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import {
  afterResults, check, checkTranscript as checkWith, finish, launchBrowser, openPage as open, paste,
  pressButton, rootFlags, serveSite, sleep, transcriptOf, type, waitForJudged,
} from "./lib.mjs";

const [siteDir, transcriptTool, outDir, wasmPath] = process.argv.slice(2).map((p) => resolve(p));
const checkTranscript = (name, transcript) => checkWith(transcriptTool, outDir, name, transcript);

// ---- The site, served as any static host would ----

const siteFiles = readdirSync(siteDir);
const site = await serveSite({ dir: siteDir });
const origin = site.origin;
const browser = await launchBrowser();
const openPage = (url, width, height) => open(browser, url, { width, height });

const resultsInView = (page) =>
  page.evaluate(() => {
    const t = document.getElementById("transcript").getBoundingClientRect();
    const turns = document.querySelectorAll("#transcript .turn");
    const r = turns[turns.length - 1].lastElementChild.getBoundingClientRect();
    const b = document.getElementById("new-quiz").getBoundingClientRect();
    const inside = (box, outer) => box.top >= outer.top - 1 && box.bottom <= outer.bottom + 1;
    const viewport = { top: 0, bottom: innerHeight };
    return r.height > 0 && b.height > 0 && inside(r, t) && inside(r, viewport) && inside(b, viewport);
  });

// Whether the line with the last verdict and score is wholly in the viewport.
const verdictInView = (page) =>
  page.evaluate(() => {
    const line = document.getElementById("announcement");
    const box = line.getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= innerHeight && /OK \d+, ZLE \d+\.$/.test(line.textContent);
  });

// The option buttons' names and the options the newest question shows, number by number.
const buttonNames = (page) =>
  page.evaluate(() => {
    const questions = document.querySelectorAll("#transcript .question");
    const shown = questions[questions.length - 1].textContent.split("\n")
      .filter((line) => /^[1-5]\. /.test(line)).map((line) => line.replace(/\t/g, " ").replace(". ", ": "));
    const names = [1, 2, 3, 4, 5].map((n) =>
      document.querySelector(`[data-answer="${n}"]`).textContent);
    return { shown, names };
  });

async function waitForQuestions(page, count) {
  await page.waitForFunction(
    (n) => (document.getElementById("transcript").textContent.match(/^Otazka> /gm) || []).length >= n,
    {}, count);
}

const noSideways = (page) =>
  page.evaluate(() => {
    const root = document.documentElement;
    const t = document.getElementById("transcript");
    return root.scrollWidth <= root.clientWidth && t.scrollWidth <= t.clientWidth;
  });

// ---- 1. Served from 127.0.0.1, at a phone's width ----

const phone = await openPage(`${origin}/index.html`, 360, 740);
// The files the browser asked for before the first question was in the page.
const fetchedFirst = await phone.evaluate(() => performance.getEntriesByType("resource")
  .filter((entry) => entry.startTime < globalThis.firstQuestionAt)
  .map((entry) => new URL(entry.name).pathname.split("/").pop()));
const opening = await phone.$eval("#transcript", (t) => t.textContent);
check(opening.startsWith("PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\nOtazka> "),
  "the opening lines appear, byte for byte");
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the answer field has the focus at the start");
check(await phone.$eval("html", (h) => h.lang === "sk"), "the page says it is Slovak");

// The longest thing the live region says over the 100 answers below.
await phone.evaluate(() => {
  const line = document.getElementById("announcement");
  globalThis.longestSaid = 0;
  new MutationObserver(() => {
    globalThis.longestSaid = Math.max(globalThis.longestSaid, line.textContent.length);
  }).observe(line, { childList: true, characterData: true, subtree: true });
});

// 50 answers by button, mixed: options 1 to 5 (right and wrong), the buttons' own order.
let asked = 1;
for (let i = 0; i < 50; i += 1) {
  await pressButton(phone, String((i * 3) % 5 + 1));
  asked += 1;
  await waitForQuestions(phone, asked);
}
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the focus stays in the answer field after the buttons");
const verdict = await phone.$eval("#announcement", (a) => a.textContent);
check(/^(Spravne !|ZLE !, Spravne je: .*) OK \d+, ZLE \d+\.$/.test(verdict) && verdict.length <= 150,
  `the live region says the verdict and the score, in at most 150 characters: ${JSON.stringify(verdict)}`);
check(await phone.$eval("#announcement", (a) => a.getAttribute("aria-live") === "polite"),
  "the announcement is a live region");

// 50 answers typed: single digits, 7 (out of range: wrong), 3x (answers 3), two words at once.
const typed = Array.from({ length: 50 }, (_, i) => ["1", "7", "3x", "2 4", "5"][i % 5]);
for (const word of typed) {
  await type(phone, word);
  asked += word.split(" ").length;
  await waitForQuestions(phone, asked);
}
check(await noSideways(phone), "no sideways scroll at 360 px wide, after 100 questions");
// The status line says the transcript's last verdict and score, taken from the dialogue.
const saidAndShown = await phone.evaluate(() => {
  const judged = Array.from(document.querySelectorAll("#transcript .output:not(.question)"), (s) => s.textContent)
    .filter((text) => /^(Spravne|ZLE) !/.test(text));
  const [verdict, score] = judged[judged.length - 1].split("\n");
  const tallies = score.match(/\d+/g);
  return {
    shown: `${verdict.replace(/\t/g, " ")} OK ${tallies[0]}, ZLE ${tallies[1]}.`,
    said: document.getElementById("announcement").textContent,
  };
});
check(saidAndShown.said === saidAndShown.shown,
  `the status line says the last verdict and score as the transcript shows them: ${JSON.stringify(saidAndShown)}`);
const longestSaid = await phone.evaluate(() => globalThis.longestSaid);
check(longestSaid > 0 && longestSaid <= 150,
  `the live region says at most 150 characters a turn, over 100 answers: ${longestSaid}`);
check(await verdictInView(phone), "360x740: the last verdict in view");
const inView = await phone.evaluate(async () => {
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const t = document.getElementById("transcript").getBoundingClientRect();
  const questions = document.querySelectorAll("#transcript .question");
  const q = questions[questions.length - 1].getBoundingClientRect();
  return q.top >= t.top - 1 && q.bottom <= t.bottom + 1;
});
check(inView, "the newest question is in view");
await phone.screenshot({ path: join(outDir, "web-360x740.png") });

// ---- 2. 0 ends with the results; a new quiz starts fresh ----

const named = await buttonNames(phone);
check(JSON.stringify(named.shown) === JSON.stringify(named.names),
  `each button is named by its option: ${JSON.stringify(named.names).slice(0, 200)}`);
const current = await phone.evaluate(() => ({
  label: document.getElementById("current-heading").textContent,
  options: Array.from(document.querySelectorAll("#current-options li"), (li) => li.textContent),
}));
check(current.label === "Aktualna otazka" &&
  JSON.stringify(current.options) === JSON.stringify(named.shown.map((s) => s.slice(3))),
  `the current question's options in a labelled region of their own: ${JSON.stringify(current.options).slice(0, 120)}`);
check(await phone.$eval("#answer", (f) => f.inputMode === "numeric"), "the field asks for a number keypad");
// A screen reader in the field hears the question asked now and its options.
const described = await phone.$eval("#answer", (f) => f.getAttribute("aria-describedby").split(" ")
  .map((id) => document.getElementById(id).textContent).join("\n"));
const newestAsked = await phone.evaluate(() => {
  const questions = document.querySelectorAll("#transcript .question");
  const lines = questions[questions.length - 1].textContent.replace(/\t/g, " ").split("\n");
  return { question: lines[0].slice("Otazka> ".length), options: lines.slice(1, 6).map((l) => l.slice(3)) };
});
check(described === newestAsked.question + "\n" + newestAsked.options.join(""),
  `the field is described by the current question and its options: ${JSON.stringify(described).slice(0, 160)}`);
const small = await phone.evaluate(() =>
  Array.from(document.querySelectorAll("#answers input, #answers button:not([hidden])"))
    .map((c) => c.getBoundingClientRect()).filter((r) => r.width < 48 || r.height < 48).length);
check(small === 0, `the field and every button are at least 48 px at 360 px wide: ${small} smaller`);

await pressButton(phone, "0");
await phone.waitForSelector("#new-quiz:not([hidden])");
// An Enter right after the 0, meant for it, does not start a new quiz.
await phone.keyboard.press("Enter");
await new Promise((done) => setTimeout(done, 100));
check(await phone.$eval("#new-quiz", (b) => !b.hidden) &&
  (await phone.$eval("#transcript", (t) => t.textContent.includes("Vysledky:"))),
  "an Enter within 500 ms of the results keeps them");
await afterResults(phone);
check(await resultsInView(phone), "360x740: the results and the new quiz's button in view");
check(await phone.evaluate(() => {
  // The review follows the results' block.
  const results = document.querySelector("#transcript .turn:last-of-type").textContent
    .match(/Vysledky:\nOK {2}(\d+)\nZLE (\d+)\n$/);
  return results !== null &&
    document.getElementById("announcement").textContent.startsWith(`Vysledky: OK ${results[1]}, ZLE ${results[2]}. `);
}), "the status line says the results as the transcript has them");
await phone.screenshot({ path: join(outDir, "web-360x740-results.png") });
const first = await transcriptOf(phone);
check(/Vysledky:/.test(first.output), "0 ends the quiz with the results");
check(await phone.$eval("#answer", (f) => f.disabled), "no answers are taken after the results");
checkTranscript("buttons-and-typing", first);
check((first.output.match(/^Otazka> /gm) || []).length === asked,
  `${asked} questions were asked, one for each answer and the first`);

await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
const fresh = await transcriptOf(phone);
check(fresh.output.startsWith("PROGRAM Velkorin\n") && (fresh.output.match(/Otazka> /g) || []).length === 1,
  "a new quiz starts fresh, at its first question");
check(await phone.$eval("#transcript", (t) => t.textContent.includes("Vysledky:") &&
  t.lastElementChild.textContent.startsWith("Otazka> ")),
  "the new quiz begins below the old results, which stay in the transcript");
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the answer field has the focus in the new quiz");
await type(phone, "1 2 3");
await waitForQuestions(phone, 4);
await type(phone, "abc");
await afterResults(phone);
const second = await transcriptOf(phone);
check(/OK: \d  ZLE: \d\n\n\n/.test(second.output) && second.output.includes("Vysledky:"),
  "the new quiz counts from nothing and a non-number ends it");
checkTranscript("new-quiz", second);

// What was typed after the 0 that ended a quiz does not answer the next quiz's question.
await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
await type(phone, "0 3");
await afterResults(phone);
await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
await new Promise((done) => setTimeout(done, 500));
const leftover = await transcriptOf(phone);
check((leftover.output.match(/^Otazka> /gm) || []).length === 1 &&
  !/^(Spravne|ZLE) !/m.test(leftover.output),
  `the words after a 0 are dropped with the quiz it ended: ${JSON.stringify(leftover.output.slice(-120))}`);

// ---- 2a. A Slovak keyboard: a key of the number row answers its digit ----

// Keys as the layouts give them: the Slovak number row types letters without Shift (the key
// marked 3 an s with a caron), the US one a sign with Shift, the numeric keypad digits.
const slovakKeys = await openPage(`${origin}/index.html`, 360, 740);
const keyboard = await slovakKeys.createCDPSession();
async function pressKey(code, text, modifiers = 0) {
  const digit = Number(code.slice(-1));
  const virtual = (code.startsWith("Numpad") ? 0x60 : 0x30) + digit; // VK_NUMPAD3, or the key 3
  const key = { code, key: text, text, unmodifiedText: text, windowsVirtualKeyCode: virtual, modifiers };
  await keyboard.send("Input.dispatchKeyEvent", { type: "keyDown", ...key });
  await keyboard.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
}
const fieldValue = () => slovakKeys.$eval("#answer", (f) => f.value);
const clearField = () => slovakKeys.$eval("#answer", (f) => { f.value = ""; });
await slovakKeys.focus("#answer");
await pressKey("Digit3", "#", 8);
check(await fieldValue() === "#", `Shift and a key of the number row type what the layout gives: ${await fieldValue()}`);
await clearField();
await pressKey("Numpad3", "3");
check(await fieldValue() === "3", `the numeric keypad types its digit: ${await fieldValue()}`);
await clearField();
await pressKey("Digit3", "\u0161");
check(await fieldValue() === "3", `the key marked 3 of a Slovak layout, without Shift, types 3: ${await fieldValue()}`);
await slovakKeys.keyboard.press("Enter");
// A verdict, or the results where the letter went in and ended the quiz.
await slovakKeys.waitForFunction(() => document.getElementById("announcement").textContent !== "");
const judged = await slovakKeys.evaluate(() => ({
  echo: Array.from(document.querySelectorAll("#transcript .echo"), (e) => e.textContent).join(""),
  said: document.getElementById("announcement").textContent,
  ended: !document.getElementById("new-quiz").hidden,
}));
const score = judged.said.match(/^(Spravne !|ZLE !, Spravne je: .*) OK (\d+), ZLE (\d+)\.$/);
check(judged.echo === "3\n" && score !== null && Number(score[2]) + Number(score[3]) === 1 && !judged.ended,
  `that key answers 3, judged, and the quiz goes on: ${JSON.stringify(judged)}`);
for (const [code, letter] of [["Digit2", "\u013E"], ["Digit0", "\u00E9"]]) {
  await pressKey(code, letter);
  await slovakKeys.keyboard.press("Enter");
}
await afterResults(slovakKeys);
const slovakTranscript = await transcriptOf(slovakKeys);
check(slovakTranscript.input === "3\n2\n0\n" && /Vysledky:/.test(slovakTranscript.output),
  `the keys marked 3, 2 and 0 answer 3, 2 and 0: ${JSON.stringify(slovakTranscript.input)}`);
checkTranscript("slovak-keyboard", slovakTranscript);

// ---- 3. A desktop's width ----

const desktop = await openPage(`${origin}/index.html`, 1280, 800);
for (let i = 0; i < 10; i += 1) {
  await pressButton(desktop, String((i % 5) + 1));
  await waitForQuestions(desktop, i + 2);
}
await desktop.screenshot({ path: join(outDir, "web-1280x800.png") });
check(await noSideways(desktop), "no sideways scroll at 1280 px wide");

await pressButton(desktop, "0");
await afterResults(desktop);
check(await resultsInView(desktop), "1280x800: the results and the new quiz's button in view");
await desktop.screenshot({ path: join(outDir, "web-1280x800-results.png") });
await desktop.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
await desktop.screenshot({ path: join(outDir, "web-1280x800-results-dark.png") });

// The page's policy, which its script sets once the first question is painted: served and
// from disk, a script and an image put into the page from outside its files are refused,
// and so is WebAssembly compiled after the page's own.
for (const base of [origin, `file://${siteDir}`]) {
  const guarded = await openPage(`${base}/index.html`, 360, 740);
  const refused = await guarded.evaluate(() => new Promise((done) => {
    const seen = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      seen.push(event.effectiveDirective);
      if (seen.length === 2) done(seen.sort());
    });
    const script = document.createElement("script");
    script.textContent = "globalThis.injected = true;";
    document.body.append(script);
    new Image().src = "data:image/gif;base64,R0lGODlhAQABAAAAACw=";
    setTimeout(() => done(seen.sort()), 2000);
  }));
  const injected = await guarded.evaluate(() => globalThis.injected === true);
  check(!injected && refused.join(" ") === "img-src script-src-elem",
    `${base.slice(0, 4)}: the page's policy refuses a script and an image from outside: ${refused.join(", ")}`);
  // The smallest module there is: WebAssembly other than the page's own is refused too.
  const compiled = await guarded.evaluate(() => WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]))
    .then(() => "compiled", (error) => error.name));
  check(compiled === "CompileError", `${base.slice(0, 4)}: the page's policy refuses WebAssembly after its own: ${compiled}`);
  await guarded.close();
}

// ---- 3a. The smallest phone: the verdict and the results in view ----

const smallest = await openPage(`${origin}/index.html`, 320, 568);
for (let i = 0; i < 10; i += 1) {
  await pressButton(smallest, String((i % 5) + 1));
  await waitForQuestions(smallest, i + 2);
}
check(await verdictInView(smallest), "320x568: the last verdict in view");
await smallest.screenshot({ path: join(outDir, "web-320x568.png") });
await pressButton(smallest, "0");
await afterResults(smallest);
check(await resultsInView(smallest), "320x568: the results and the new quiz's button in view");
await smallest.screenshot({ path: join(outDir, "web-320x568-results.png") });
await smallest.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
await smallest.screenshot({ path: join(outDir, "web-320x568-results-dark.png") });

// ---- 3a'. Many clicks in one task: each echo after its own prompt; Novy kviz only after results ----

const burst = await openPage(`${origin}/index.html`, 360, 740);
await burst.evaluate(() => {
  document.getElementById("new-quiz").click(); // during a quiz: nothing
  for (let i = 0; i < 20; i += 1) document.querySelector(`[data-answer="${(i % 5) + 1}"]`).click();
});
await waitForQuestions(burst, 21);
check(await burst.evaluate(() => Array.from(document.querySelectorAll("#transcript .turn"))
  .filter((t) => t.querySelector(".question")).slice(0, 20)
  .every((t) => t.querySelectorAll(".echo").length === 1 &&
    t.querySelector(".question").nextElementSibling?.className === "echo")),
  "20 clicks in one task: each echo stands after its own question's prompt");
await pressButton(burst, "0");
await afterResults(burst);
checkTranscript("burst", await transcriptOf(burst));

// ---- 3b. Long runs: 5,000 answers, and a 50 MB paste ----

const long = await openPage(`${origin}/index.html`, 1280, 800);
await type(long, Array.from({ length: 10 }, () => "1").join(" "));
await waitForQuestions(long, 11);
await type(long, Array.from({ length: 200 }, () => "2").join(" "));
await waitForJudged(long, 210);
const nodesAt200 = await long.evaluate(() => document.getElementsByTagName("*").length);
await type(long, Array.from({ length: 5000 }, () => "3").join(" "));
await waitForJudged(long, 5210);
const nodesAt5000 = await long.evaluate(() => document.getElementsByTagName("*").length);
const blocksKept = await long.evaluate(() => document.querySelectorAll("#transcript .question").length);
// The heap that the page holds on to: after a collection, as the browser's tools count it.
const session = await long.createCDPSession();
await session.send("HeapProfiler.collectGarbage");
const heap = (await session.send("Runtime.getHeapUsage")).usedSize;
check(nodesAt5000 <= 2 * nodesAt200, `nodes after 5,000 answers at most twice those after 200: ${nodesAt5000}, ${nodesAt200}`);
check(await long.$eval("#transcript .note", (n) => n.textContent.includes("Starsie")) && blocksKept === 200,
  `a line says that older questions are no longer shown, and 200 are kept: ${blocksKept}`);
check(heap < 5 * 1024 * 1024, `the JS heap stays under 5 MB after 5,210 answers: ${heap} bytes`);

// ---- 3b'. Pastes: as the browser pastes (CDP's Input.insertText), then Enter ----

const pasted = await openPage(`${origin}/index.html`, 1280, 800);
// Judged in pieces: a task queued at Enter runs before the last answer is judged, whatever
// the machine's speed (its time and longest task: the benchmark).
const megabyte = await paste(pasted, "1 ".repeat(500000), 500000);
check(megabyte.inPieces, "1 MB of answers is judged in pieces, a task queued at Enter run before its end");
await pressButton(pasted, "0");
await afterResults(pasted);
await pasted.click("#new-quiz");
await pasted.waitForFunction(() => document.getElementById("new-quiz").hidden);
const big = await paste(pasted, "1 ".repeat(25000000), 25000000);
const bigScore = big.said.match(/OK (\d+), ZLE (\d+)\.$/);
check(bigScore !== null && Number(bigScore[1]) + Number(bigScore[2]) === 25000000,
  `50 MB of answers, 25,000,000 of them, judged with the right score: ${big.said.slice(-40)}`);
check(big.inPieces, "50 MB of answers is judged in pieces, a task queued at Enter run before its end");
const pastedSession = await pasted.createCDPSession();
await pastedSession.send("HeapProfiler.collectGarbage");
const heapAfterPaste = (await pastedSession.send("Runtime.getHeapUsage")).usedSize;
check(big.peak <= 160 * 1024 * 1024 && heapAfterPaste < 5 * 1024 * 1024,
  `50 MB of answers judged in bounded memory: at most ${big.peak} bytes of JS heap on the way, ${heapAfterPaste} after`);
const pastedNodes = await pasted.evaluate(() => document.getElementsByTagName("*").length);
check(pastedNodes <= 2 * nodesAt200, `after the 50 MB paste, nodes as after 200 answers: ${pastedNodes}`);
// The last of a long paste shown as any answers are: its last question's block the newest.
const tail = await transcriptOf(pasted);
check(/^Otazka> /m.test(tail.output) && (tail.output.match(/^OK: \d+ {2}ZLE: \d+$/gm) || []).length >= 190,
  "after the 50 MB paste, the last 200 questions' blocks are shown");

// ---- 3b''. Empty lines: one mid-quiz goes on with the quiz; 10,000 keep their block small ----

const empty = await openPage(`${origin}/index.html`, 360, 740);
await type(empty, "2");
await waitForJudged(empty, 1);
await empty.keyboard.press("Enter");
await sleep(100);
check(await empty.evaluate(() => !document.getElementById("answer").disabled &&
  document.getElementById("new-quiz").hidden), "an empty Enter mid-quiz does not end it");
await type(empty, "3");
await waitForJudged(empty, 2);
const emptyEchoes = await empty.evaluate(() => {
  const field = document.getElementById("answer");
  for (let i = 0; i < 10000; i += 1) {
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
  }
  const turns = document.querySelectorAll("#transcript .turn");
  return turns[turns.length - 1].querySelectorAll(".echo").length;
});
check(emptyEchoes <= 50, `10,000 empty Enters leave at most 50 echo lines in their block: ${emptyEchoes}`);
await type(empty, "0");
await afterResults(empty);
const emptyTranscript = await transcriptOf(empty);
check(emptyTranscript.input.startsWith("2\n\n3\n") && /Vysledky:\nOK {2}\d\nZLE \d\n$/.test(emptyTranscript.output),
  `an empty line is echoed and the quiz goes on to its results: ${JSON.stringify(emptyTranscript.input.slice(0, 12))}`);

// ---- 3c. Loading fails in Slovak ----

const noWasm = await (await browser.createBrowserContext()).newPage();
await noWasm.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
await noWasm.goto(`${origin}/index.html`);
await noWasm.waitForSelector(".failure");
const noWasmText = await noWasm.$eval("#transcript", (t) => t.textContent);
check(/WebAssembly/.test(noWasmText) && /^Kviz sa nepodarilo/.test(noWasmText) && !/Aborted/.test(noWasmText),
  `without WebAssembly, one Slovak sentence: ${JSON.stringify(noWasmText)}`);
// Each in a context of its own, where no service worker answers for the file: the page's
// script missing, so that only the page's own sentence can say so; and the script broken.
async function failedWith(script) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (!/\/page\.[0-9a-f]+\.js$/.test(r.url())) r.continue();
    else if (script === null) r.abort();
    else r.respond({ status: 200, contentType: "text/javascript", body: script });
  });
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector(".failure", { visible: true, timeout: 10000 }).catch(() => {});
  return page.evaluate(() => ({
    said: Array.from(document.querySelectorAll(".failure"))
      .filter((f) => getComputedStyle(f).visibility === "visible").map((f) => f.textContent).join(" | "),
    disabled: document.getElementById("answer").disabled && document.querySelector("[data-answer]").disabled,
  }));
}
const scriptName = siteFiles.find((name) => /^page\..*\.js$/.test(name));
const script = readFileSync(join(siteDir, scriptName), "utf8");
for (const [what, failed] of [
  ["the page's script missing", await failedWith(null)],
  ["the WebAssembly broken", await failedWith(script.replace('var velkorinWasm = btoa("', 'var velkorinWasm = btoa("AAAA'))],
]) {
  check(/^Kviz sa nepodarilo nacitat: .* Skuste stranku nacitat znova\.$/.test(failed.said) && !/prehliadac/.test(failed.said) &&
    failed.disabled, `${what}: one Slovak sentence that does not blame the browser, the controls disabled: ${JSON.stringify(failed)}`);
}

// ---- 3d. Accessibility: axe-core's rules at the start, after 5 answers, after the results ----

const axeSource = readFileSync(join(process.cwd(), "node_modules/axe-core/axe.min.js"), "utf8");
async function axeViolations(page) {
  await page.evaluate(axeSource); // the page's CSP allows no injected script tag
  return page.evaluate(async () => {
    const result = await globalThis.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21aa", "wcag22aa", "best-practice"] },
    });
    return result.violations.map((v) => `${v.id} (${v.nodes.length})`);
  });
}
const axePage = await openPage(`${origin}/index.html`, 360, 740);
const axeAt = { start: await axeViolations(axePage) };
for (let i = 0; i < 5; i += 1) {
  await pressButton(axePage, String((i % 5) + 1));
  await waitForQuestions(axePage, i + 2);
}
axeAt.answers = await axeViolations(axePage);
await pressButton(axePage, "0");
await afterResults(axePage);
axeAt.results = await axeViolations(axePage);
for (const [when, violations] of Object.entries(axeAt)) {
  check(violations.length === 0, `axe, ${when}: no violation: ${violations.join(", ")}`);
}

// Lighthouse, in a browser of its own, run beside this process, whose server answers it:
// the accessibility score for a phone and for a desktop.
async function lighthouseRun(url, preset, categories) {
  const report = join(outDir, `lighthouse-${preset}-page.json`);
  await promisify(execFile)(process.execPath, [
    join(process.cwd(), "node_modules/lighthouse/cli/index.js"), url,
    `--only-categories=${categories}`, "--output=json", `--output-path=${report}`, "--quiet",
    ...(preset === "desktop" ? ["--preset=desktop"] : []),
    `--chrome-flags=--headless=new --disable-gpu --no-first-run --disable-background-networking ${rootFlags.join(" ")}`,
  ], { env: { ...process.env, CHROME_PATH: browser.process().spawnfile }, timeout: 120000 });
  return JSON.parse(readFileSync(report, "utf8"));
}
function accessibility(result) {
  const failed = Object.values(result.audits)
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === "binary").map((a) => a.id);
  return { score: Math.round(result.categories.accessibility.score * 100), failed };
}
const lighthouse = {
  mobile: accessibility(await lighthouseRun(`${origin}/index.html`, "mobile", "accessibility")),
  desktop: accessibility(await lighthouseRun(`${origin}/index.html`, "desktop", "accessibility")),
};
for (const [preset, { score, failed }] of Object.entries(lighthouse)) {
  check(score === 100 && failed.length === 0, `Lighthouse accessibility, ${preset}: ${score}, ${failed.join(", ")}`);
}

// ---- 3e. Dark and printed ----

// The contrast of an element's text with the page's background, as WCAG computes it.
const contrastOf = (page, selector) =>
  page.evaluate((selector) => {
    const rgb = (color) => color.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
    const luminance = ([r, g, b]) => {
      const channel = (c) => {
        const s = c / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const element = document.querySelector(selector);
    const a = luminance(rgb(getComputedStyle(element).color));
    const b = luminance(rgb(getComputedStyle(document.body).backgroundColor));
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  }, selector);
const dark = await openPage(`${origin}/index.html`, 360, 740);
await dark.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
await type(dark, "7");
await waitForQuestions(dark, 2);
check(await dark.evaluate(() => getComputedStyle(document.body).backgroundColor) === "rgb(17, 17, 17)",
  "dark: the page is dark where the system asks for it");
for (const selector of ["#transcript .output", "#transcript .echo", "#announcement", "h1"]) {
  const ratio = await contrastOf(dark, selector);
  check(ratio >= 7, `dark: ${selector} at least 7:1: ${ratio.toFixed(1)}`);
}
await dark.screenshot({ path: join(outDir, "web-360x740-dark.png") });
// A disabled control's text has less contrast with its own background than an enabled one's.
const ownContrast = (page, selector) =>
  page.evaluate((selector) => {
    const rgb = (color) => color.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
    const luminance = ([r, g, b]) => {
      const channel = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const style = getComputedStyle(document.querySelector(selector));
    const a = luminance(rgb(style.color));
    const b = luminance(rgb(style.backgroundColor));
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  }, selector);
const liveKey = await ownContrast(dark, '[data-answer="1"]');
await type(dark, "0");
await afterResults(dark);
for (const scheme of ["dark", "light"]) {
  await dark.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
  const enabled = scheme === "dark" ? liveKey : await ownContrast(dark, "#new-quiz");
  const disabled = await ownContrast(dark, '[data-answer="1"]');
  check(disabled < enabled && disabled < 0.75 * enabled,
    `${scheme}: a disabled key looks disabled: its contrast ${disabled.toFixed(1)} against ${enabled.toFixed(1)}`);
}
await dark.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
await dark.emulateMediaType("print");
check(await dark.evaluate(() => getComputedStyle(document.getElementById("answers")).display === "none" &&
  getComputedStyle(document.getElementById("transcript")).overflowY === "visible"),
  "printed: the whole transcript, without the controls");
await dark.emulateMediaType(null);

// ---- 3f. Installable and offline: the manifest, the icons, the service worker ----

const app = await openPage(`${origin}/index.html`, 360, 740);
const appSession = await app.createCDPSession();
const manifest = await appSession.send("Page.getAppManifest");
const parsed = JSON.parse(manifest.data ?? "{}");
check(manifest.errors.length === 0 && parsed.short_name === "Velkorin" && parsed.display === "standalone" &&
  /Velkorin/.test(parsed.name ?? ""), `the manifest parses: ${JSON.stringify(manifest.errors)}`);
for (const size of [192, 512]) {
  const png = readFileSync(join(siteDir, siteFiles.find((name) => name.startsWith(`icon-${size}.`))));
  check(png.readUInt32BE(16) === size && png.readUInt32BE(20) === size, `icon-${size}.png is ${size} px square`);
}
await app.evaluate(() => Promise.race([navigator.serviceWorker.ready,
  new Promise((done) => setTimeout(done, 10000))]));
await app.reload();
await app.waitForSelector("#transcript .question");
check(await app.evaluate(() => navigator.serviceWorker.controller !== null), "the service worker keeps the page");
await app.setOfflineMode(true);
await app.reload();
await app.waitForSelector("#transcript .question", { timeout: 10000 }).catch(() => {});
check((await app.$eval("#transcript", (t) => t.textContent)).includes("Otazka> "),
  "offline, a reload shows the first question");
await app.setOfflineMode(false);
app.problems = app.problems.filter((p) => !/net::ERR_INTERNET_DISCONNECTED/.test(p));

// ---- 4. Opened from disk, with no server ----

const fromDisk = await openPage(`file://${join(siteDir, "index.html")}`, 360, 740);
await pressButton(fromDisk, "2");
await waitForQuestions(fromDisk, 2);
await pressButton(fromDisk, "0");
await afterResults(fromDisk);
checkTranscript("from-disk", await transcriptOf(fromDisk));

for (const [name, page] of [["served", phone], ["desktop", desktop], ["from disk", fromDisk],
  ["320 px", smallest], ["long run", long], ["pasted", pasted], ["axe", axePage], ["dark", dark],
  ["burst", burst], ["Slovak keys", slovakKeys], ["empty lines", empty],
  ["installed", app]]) {
  check(page.problems.length === 0, `${name}: no console error, no request elsewhere: ${page.problems.join("; ")}`);
}

// ---- Weight: the first question's bytes, the WebAssembly, its memory, the script, the site ----

let total = 0;
let gzipped = 0;
for (const name of siteFiles) {
  const bytes = readFileSync(join(siteDir, name));
  total += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
// What the first question needs on the wire, gzipped as static hosts send it: the page, the
// scripts and styles it names, and whatever else the browser fetched before the question
// (the WebAssembly is in the script). Within 14 KB it comes in the first round trip, the
// initial congestion window being about 14.6 KB.
const html = readFileSync(join(siteDir, "index.html"), "utf8");
const linked = [...html.matchAll(/<(?:script[^>]* src|link[^>]* rel="(?:stylesheet|preload|modulepreload)"[^>]* href)="([^"]+)"/g)]
  .map((match) => match[1]);
const firstNeeds = [...new Set(["index.html", ...linked, ...fetchedFirst])];
const firstBytes = firstNeeds.map((name) => [name, gzipSync(readFileSync(join(siteDir, name))).length]);
const firstGzip = firstBytes.reduce((sum, [, bytes]) => sum + bytes, 0);
check(firstNeeds.some((name) => /^page\..*\.js$/.test(name)) && firstNeeds.some((name) => /^style\..*\.css$/.test(name)),
  `the first question's files are the page, its script and its style at least: ${firstNeeds.join(", ")}`);
check(firstGzip <= 14 * 1024, `what the first question needs, gzipped, is at most 14 KB: ${firstGzip} bytes (` +
  `${firstBytes.map(([name, bytes]) => `${name} ${bytes}`).join(", ")})`);
const wasmBytes = readFileSync(wasmPath);
// The module's memory as it starts, and whether it can grow: it is made with all it needs.
const memory = await (async () => {
  const imports = { wasi_snapshot_preview1: { clock_time_get: () => 0, proc_exit: () => {} } };
  const { instance } = await WebAssembly.instantiate(wasmBytes, imports);
  const bytes = instance.exports.memory.buffer.byteLength;
  let grows = true;
  try {
    instance.exports.memory.grow(1);
  } catch {
    grows = false;
  }
  return { bytes, grows };
})();
check(wasmBytes.length <= 12 * 1024, `the WebAssembly is at most 12 KB: ${wasmBytes.length} bytes`);
check(memory.bytes <= 1024 * 1024 && !memory.grows,
  `its memory is at most 1 MiB and fixed: ${memory.bytes} bytes, ${memory.grows ? "grows" : "fixed"}`);
check(total <= 100 * 1024, `the whole site, icons included, is at most 100 KB: ${total} bytes`);

const figures = {
  firstQuestionGzipBytes: firstGzip,
  wasmBytes: wasmBytes.length,
  wasmGzipBytes: gzipSync(wasmBytes, { level: 9 }).length,
  wasmMemoryBytes: memory.bytes,
  scriptBytes: script.length,
  siteBytes: total,
  siteGzipBytes: gzipped,
  nodesAfter200Answers: nodesAt200,
  nodesAfter5000Answers: nodesAt5000,
  jsHeapBytes: heap,
  paste50MbPeakJsHeapBytes: big.peak,
  axeViolations: Object.values(axeAt).flat().length,
  lighthouseAccessibilityMobile: lighthouse.mobile.score,
  lighthouseAccessibilityDesktop: lighthouse.desktop.score,
};
writeFileSync(join(outDir, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures));

await browser.done();
site.server.close();
finish();
