// The web page as a learner meets it, in headless Chromium: served from 127.0.0.1 and opened
// from disk, answered by buttons and by typing, its transcripts checked by the dialogue's
// rules, its look at a phone's width and a desktop's saved as screenshots.
// Usage: node page_test.mjs SITE-DIR TRANSCRIPT-TOOL OUT-DIR
// Chromium: VELKORIN_CHROMIUM, else chromium on PATH.
import { execFile, execFileSync } from "node:child_process";
import { promisify } from "node:util";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const [siteDir, transcriptTool, outDir] = process.argv.slice(2).map((p) => resolve(p));
const failures = [];
let checks = 0;

function check(condition, what) {
  checks += 1;
  if (!condition) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
}

// ---- The site, served as any static host would ----

const types = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};
// A plain page that shows the same opening and first question as text, for comparison.
const plainPage = `<!DOCTYPE html><html lang="sk"><head><meta charset="utf-8"><title>Velkorin</title>
<link rel="stylesheet" href="style.css"></head><body><main><h1>Velkorin - kviz Q kodov</h1>
<div id="transcript"><div class="turn">PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n<span
class="question">Otazka> QRV\n1. Ste pripraveny?\tSom pripraveny.\n2. QRM\n3. QRT\n4. QRV\n5. QSL\n></span>
</div></div></main></body></html>`;
const server = createServer((request, response) => {
  const name = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
  if (name === "plain.html") {
    response.writeHead(200, { "Content-Type": "text/html" }).end(plainPage);
    return;
  }
  if (!/^[a-z0-9.-]+$/.test(name)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = readFileSync(join(siteDir, name));
    response.writeHead(200, { "Content-Type": types[extname(name)] ?? "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const origin = `http://127.0.0.1:${server.address().port}`;

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(":")) {
    if (existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH: set VELKORIN_CHROMIUM`);
}

const profile = mkdtempSync(join(tmpdir(), "velkorin-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.VELKORIN_CHROMIUM || findOnPath("chromium"),
  headless: true,
  userDataDir: profile,
  args: [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    // Chromium will not start its sandbox as root; users are not root.
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ],
});

// A page that records console errors, page errors and requests that leave its origin.
async function openPage(url, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  page.on("response", (response) => {
    if (response.status() >= 400) page.problems.push(`${response.status()}: ${response.url()}`);
  });
  page.on("request", (request) => {
    const where = new URL(request.url());
    const home = new URL(url);
    if (where.origin !== home.origin || where.protocol !== home.protocol) {
      page.problems.push(`request elsewhere: ${request.url()}`);
    }
  });
  // When the first question is shown, counted from navigation.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.querySelector("#transcript .question")) {
        globalThis.firstQuestionAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(url);
  await page.waitForSelector("#transcript .question");
  return page;
}

// The quiz's own bytes, and the answers as the quiz got them.
const transcriptOf = (page) =>
  page.$eval("#transcript", (t) => ({
    output: Array.from(t.querySelectorAll(".output"), (s) => s.textContent).join(""),
    input: Array.from(t.querySelectorAll(".echo"), (s) => s.textContent).join(""),
  }));

// The dialogue's rules, applied by the fuzzer's checker: every verdict and every score.
function checkTranscript(name, { output, input }) {
  const dir = mkdtempSync(join(tmpdir(), "velkorin-transcript-"));
  writeFileSync(join(dir, "out"), output);
  writeFileSync(join(dir, "in"), input);
  writeFileSync(join(outDir, `web-${name}.out`), output);
  try {
    execFileSync(process.execPath, [transcriptTool, join(dir, "out"), join(dir, "in")]);
    check(true, `${name}: transcript follows the rules`);
  } catch (error) {
    check(false, `${name}: transcript follows the rules: ${error.stdout}`);
  } finally {
    rmSync(dir, { recursive: true });
  }
}

const pressButton = (page, label) => page.click(`[data-answer="${label}"]`);

// Waits for the results, then for the moment in which a tap is still taken for the last answer.
async function afterResults(page) {
  await page.waitForSelector("#new-quiz:not([hidden])");
  await new Promise((done) => setTimeout(done, 600));
}

// Whether the results lines and the new quiz's button are wholly in view, in the transcript
// and in the viewport.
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

// Waits until the status line counts at least n answers judged.
async function waitForJudged(page, n) {
  await page.waitForFunction((n) => {
    const score = document.getElementById("announcement").textContent.match(/OK (\d+), ZLE (\d+)\.$/);
    return score !== null && Number(score[1]) + Number(score[2]) >= n;
  }, { timeout: 60000 }, n);
}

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

async function type(page, text) {
  await page.type("#answer", text);
  await page.keyboard.press("Enter");
}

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
const longestSaid = await phone.evaluate(() => globalThis.longestSaid);
check(longestSaid > 0 && longestSaid <= 150,
  `the live region says at most 150 characters a turn, over 100 answers: ${longestSaid}`);
check(await verdictInView(phone), "360x740: the last verdict in view");
const inView = await phone.evaluate(() => {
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
  const results = document.getElementById("transcript").textContent.match(/Vysledky:\nOK {2}(\d+)\nZLE (\d+)\n$/);
  return results !== null &&
    document.getElementById("announcement").textContent === `Vysledky: OK ${results[1]}, ZLE ${results[2]}.`;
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
const fresh = await phone.$eval("#transcript", (t) => t.textContent);
check(fresh.startsWith("PROGRAM Velkorin\n") && (fresh.match(/Otazka> /g) || []).length === 1,
  "a new quiz starts fresh, at its first question");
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

// ---- 3. Speed: navigation to the first question, a button to the next question ----

const desktop = await openPage(`${origin}/index.html`, 1280, 800);
const firstShown = await desktop.evaluate(() => globalThis.firstQuestionAt);
const pressTimes = await desktop.evaluate(async () => {
  const times = [];
  const transcript = document.getElementById("transcript");
  for (let i = 0; i < 50; i += 1) {
    const before = transcript.querySelectorAll(".question").length;
    const asked = new Promise((r) => {
      const observer = new MutationObserver(() => {
        if (transcript.querySelectorAll(".question").length > before) {
          observer.disconnect();
          r();
        }
      });
      observer.observe(transcript, { childList: true });
    });
    const start = performance.now();
    document.querySelector(`[data-answer="${(i % 5) + 1}"]`).click();
    await asked;
    const inPage = performance.now() - start; // in the page, not yet painted
    await new Promise((r) => requestAnimationFrame(() => r())); // shown: the next frame
    times.push([performance.now() - start, inPage]);
  }
  return times;
});
const medianOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const median = medianOf(pressTimes.map(([shown]) => shown));
const medianInPage = medianOf(pressTimes.map(([, inPage]) => inPage));
await desktop.screenshot({ path: join(outDir, "web-1280x800.png") });
check(firstShown <= 1000, `the first question shows within 1 s of navigation: ${firstShown.toFixed(0)} ms`);
check(median <= 50, `a button shows the next question within 50 ms (median of 50): ${median.toFixed(1)} ms`);
check(await noSideways(desktop), "no sideways scroll at 1280 px wide");

await pressButton(desktop, "0");
await afterResults(desktop);
check(await resultsInView(desktop), "1280x800: the results and the new quiz's button in view");
await desktop.screenshot({ path: join(outDir, "web-1280x800-results.png") });
await desktop.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
await desktop.screenshot({ path: join(outDir, "web-1280x800-results-dark.png") });

// The first question painted, the page against the plain one, in fresh contexts: medians of 10.
async function firstPainted(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.querySelector("#transcript .question")) {
        requestAnimationFrame(() => { globalThis.paintedAt = performance.now(); });
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(url);
  await page.waitForFunction(() => globalThis.paintedAt !== undefined);
  const at = await page.evaluate(() => globalThis.paintedAt);
  await context.close();
  return at;
}
const ourLoads = [];
const plainLoads = [];
for (let i = 0; i < 10; i += 1) {
  ourLoads.push(await firstPainted(`${origin}/index.html`));
  plainLoads.push(await firstPainted(`${origin}/plain.html`));
}
const firstQuestion = medianOf(ourLoads);
const plainFirst = medianOf(plainLoads);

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

// Median time from a click to the next question painted, over 20 clicks.
const clickCost = (page) =>
  page.evaluate(async () => {
    const times = [];
    // The newest question's block: the count of blocks stays at 200 once older ones go.
    const newest = () => document.querySelector("#transcript .turn:last-child .question");
    for (let i = 0; i < 20; i += 1) {
      const before = newest();
      const start = performance.now();
      document.querySelector(`[data-answer="${(i % 5) + 1}"]`).click();
      while (newest() === before) {
        await new Promise((r) => setTimeout(r, 0));
      }
      await new Promise((r) => requestAnimationFrame(() => r()));
      times.push(performance.now() - start);
    }
    return times.sort((a, b) => a - b)[10];
  });
const long = await openPage(`${origin}/index.html`, 1280, 800);
await type(long, Array.from({ length: 10 }, () => "1").join(" "));
await waitForQuestions(long, 11);
const costAt10 = await clickCost(long);
await type(long, Array.from({ length: 200 }, () => "2").join(" "));
await waitForJudged(long, 230);
const nodesAt200 = await long.evaluate(() => document.getElementsByTagName("*").length);
await type(long, Array.from({ length: 5000 }, () => "3").join(" "));
await waitForJudged(long, 5230);
const nodesAt5000 = await long.evaluate(() => document.getElementsByTagName("*").length);
const blocksKept = await long.evaluate(() => document.querySelectorAll("#transcript .question").length);
const costAt5000 = await clickCost(long);
// The heap that the page holds on to: after a collection, as the browser's tools count it.
const session = await long.createCDPSession();
await session.send("HeapProfiler.collectGarbage");
const heap = (await session.send("Runtime.getHeapUsage")).usedSize;
check(nodesAt5000 <= 2 * nodesAt200, `nodes after 5,000 answers at most twice those after 200: ${nodesAt5000}, ${nodesAt200}`);
check(costAt5000 <= 1.25 * costAt10 + 2,
  `a click after 5,000 answers costs what it did after 10: ${costAt5000.toFixed(1)} ms, ${costAt10.toFixed(1)} ms`);
check(await long.$eval("#transcript .note", (n) => n.textContent.includes("Starsie")) && blocksKept === 200,
  `a line says that older questions are no longer shown, and 200 are kept: ${blocksKept}`);
check(heap < 5 * 1024 * 1024, `the JS heap stays under 5 MB after 5,250 answers: ${heap} bytes`);

const pasted = await openPage(`${origin}/index.html`, 1280, 800);
const pasteMs = await pasted.evaluate(async () => {
  const field = document.getElementById("answer");
  field.value = "3" + "0".repeat(50 * 1000 * 1000 - 1) + " 0";
  const start = performance.now();
  field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
  while (document.getElementById("new-quiz").hidden) {
    await new Promise((r) => setTimeout(r, 5));
  }
  return performance.now() - start;
});
check(pasteMs <= 2000, `a 50 MB answer is judged within 2 s: ${pasteMs.toFixed(0)} ms`);
check((await pasted.$eval("#transcript", (t) => t.textContent)).includes("Vysledky:"),
  "after the 50 MB answer, the quiz ends with its results");

// ---- 3c. Loading fails in Slovak ----

const noWasm = await browser.newPage();
await noWasm.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
await noWasm.goto(`${origin}/index.html`);
await noWasm.waitForSelector(".failure");
const noWasmText = await noWasm.$eval("#transcript", (t) => t.textContent);
check(/WebAssembly/.test(noWasmText) && /^Kviz sa nepodarilo/.test(noWasmText) && !/Aborted/.test(noWasmText),
  `without WebAssembly, one Slovak sentence: ${JSON.stringify(noWasmText)}`);
// In a context of its own, where no service worker answers for the missing file.
const missing = await (await browser.createBrowserContext()).newPage();
await missing.setRequestInterception(true);
missing.on("request", (r) => (r.url().endsWith("/velkorin.js") ? r.abort() : r.continue()));
await missing.goto(`${origin}/index.html`);
await missing.waitForSelector(".failure");
check(/^Kviz sa nepodarilo nacitat/.test(await missing.$eval("#transcript", (t) => t.textContent)),
  "with a file missing, one Slovak sentence");

// ---- 3d. Accessibility: axe-core's rules at the start, after 5 answers, after the results ----

const axeSource = readFileSync(join(process.cwd(), "node_modules/axe-core/axe.min.js"), "utf8");
async function axeViolations(page) {
  await page.evaluate(axeSource); // the page's CSP allows no injected script tag
  return page.evaluate(async () => {
    const result = await globalThis.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21aa", "best-practice"] },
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

// Lighthouse's accessibility score, for a phone and for a desktop, in a browser of its own;
// run beside this process, whose server answers it.
async function lighthouseScore(preset) {
  const report = join(outDir, `lighthouse-${preset}.json`);
  await promisify(execFile)(process.execPath, [
    join(process.cwd(), "node_modules/lighthouse/cli/index.js"), `${origin}/index.html`,
    "--only-categories=accessibility", "--output=json", `--output-path=${report}`, "--quiet",
    ...(preset === "desktop" ? ["--preset=desktop"] : []),
    `--chrome-flags=--headless=new --disable-gpu --no-first-run --disable-background-networking${process.getuid?.() === 0 ? " --no-sandbox" : ""}`,
  ], { env: { ...process.env, CHROME_PATH: browser.process().spawnfile }, timeout: 120000 });
  const result = JSON.parse(readFileSync(report, "utf8"));
  const failed = Object.values(result.audits)
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === "binary").map((a) => a.id);
  return { score: Math.round(result.categories.accessibility.score * 100), failed };
}
const lighthouse = { mobile: await lighthouseScore("mobile"), desktop: await lighthouseScore("desktop") };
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
  const png = readFileSync(join(siteDir, `icon-${size}.png`));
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
  ["burst", burst], ["Slovak keys", slovakKeys],
  ["installed", app]]) {
  check(page.problems.length === 0, `${name}: no console error, no request elsewhere: ${page.problems.join("; ")}`);
}

// ---- Size ----

let total = 0;
let gzipped = 0;
for (const name of readdirSync(siteDir)) {
  const bytes = readFileSync(join(siteDir, name));
  total += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
check(total <= 400 * 1024, `the page is at most 400 KB: ${total} bytes`);

const figures = {
  bytes: total,
  gzipBytes: gzipped,
  firstQuestionMs: Number(firstShown.toFixed(1)),
  buttonToQuestionMedianMs: Number(median.toFixed(2)),
  buttonToQuestionMaxMs: Number(Math.max(...pressTimes.map(([shown]) => shown)).toFixed(2)),
  buttonToQuestionInPageMedianMs: Number(medianInPage.toFixed(3)),
  clickAfter10AnswersMs: Number(costAt10.toFixed(2)),
  clickAfter5000AnswersMs: Number(costAt5000.toFixed(2)),
  nodesAfter200Answers: nodesAt200,
  nodesAfter5000Answers: nodesAt5000,
  jsHeapBytes: heap,
  paste50MbMs: Number(pasteMs.toFixed(0)),
  axeViolations: Object.values(axeAt).flat().length,
  lighthouseAccessibilityMobile: lighthouse.mobile.score,
  lighthouseAccessibilityDesktop: lighthouse.desktop.score,
  firstQuestionPaintedMedianMs: Number(firstQuestion.toFixed(1)),
  plainPagePaintedMedianMs: Number(plainFirst.toFixed(1)),
};
writeFileSync(join(outDir, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures));

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`${checks - failures.length} of ${checks} checks passed`);
process.exit(failures.length === 0 ? 0 : 1);
