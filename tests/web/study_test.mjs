// What a learner takes away from a quiz, in headless Chromium at the page's known clock: the
// review below the results, its counts equal to those read back from the transcript over
// 250 answers and after a 50 MB paste; the table to study over the quiz and back; the drill
// of the misses, its transcript by the quiz's rules; at six phones' sizes, light and dark,
// the results and the review's heading in view, the table without sideways scrolling, axe
// and Lighthouse's accessibility; and no text of the dialogue spelled in the page's script.
// Usage: node study_test.mjs SITE-DIR TRANSCRIPT-TOOL OUT-DIR WEB-DIR
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { snapshot } from "lighthouse";
import {
  afterResults, check, checkTranscript as checkWith, finish, launchBrowser, openPage, serveSite, sleep,
  transcriptOf,
} from "./lib.mjs";
import {
  codesOf, countBack, openAt, pressAndWait, readBack, recorded, rightAnswer, shownReview, studyTable,
} from "./study.mjs";

const [siteDir, transcriptTool, outDir, webDir] = process.argv.slice(2).map((p) => resolve(p));
const checkTranscript = (name, transcript, drill = false) =>
  checkWith(transcriptTool, outDir, name, transcript, drill);
const site = await serveSite({ dir: siteDir });
const url = `${site.origin}/index.html`;
const browser = await launchBrowser();
// A known clock: the page seeds its questions with the second it starts in.
const clock = Date.UTC(2027, 0, 2, 9, 0, 0);

// Sends each word of words as a line of its own, as Enter in the field does: each echo shows
// its line whole, so the answers can be read back from the transcript.
async function send(page, words) {
  await page.$eval("#answer", (field, words) => {
    for (const word of words.split(" ")) {
      field.value = word;
      field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    }
  }, words);
}

// Whether the newest results' lines and the newest review's heading are in view, in the
// transcript and on the screen.
const resultsAndReviewInView = (page) =>
  page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const inside = (box, outer) => box.height > 0 && box.top >= outer.top - 1 && box.bottom <= outer.bottom + 1;
    const t = document.getElementById("transcript").getBoundingClientRect();
    const screen = { top: 0, bottom: innerHeight };
    const reviews = document.querySelectorAll("#transcript .review");
    const heading = reviews[reviews.length - 1].querySelector("h2").getBoundingClientRect();
    const results = reviews[reviews.length - 1].previousElementSibling.lastElementChild.getBoundingClientRect();
    return inside(results, t) && inside(results, screen) && inside(heading, t) && inside(heading, screen);
  });

// ---- 1. 250 answers at a known clock: the review counts what the transcript shows ----

// The answers: a fixed line of options and numbers past them, right and wrong by chance.
const answers = Array.from({ length: 250 }, (_, i) => [1, 2, 3, 4, 5, 7, 2, 4][(i * 5 + (i >> 3)) % 8]).join(" ");
let quiz = null;
let rows = null;
let counted = null;
let shown = null;
let second = 0;
// The first second whose questions the transcript tells apart ("QSO" asked with both its
// rows offered and answered right cannot say which was asked).
for (; second < 10; second += 1) {
  quiz = await openAt(openPage, browser, url, { width: 360, height: 740 }, clock + second * 1000);
  rows = await studyTable(quiz);
  await send(quiz, `${answers} 0`);
  await afterResults(quiz);
  shown = await recorded(quiz);
  counted = countBack(rows, shown.output, shown.input);
  if (counted.unclear === 0) break;
  await quiz.close();
}
check(counted.unclear === 0, `a second within ten whose questions the transcript tells apart: ${second}`);
checkTranscript("study-quiz", shown);
check(readBack(shown.output, shown.input).length === 250, "250 answers judged");
check(rows.length === 27 && rows[18].code === "QSO" && !rows[18].meaning.includes("\t") &&
  rows.filter((r) => r.meaning.includes("\t")).length === 26,
  `the table to study: 27 rows, row 18 one description: ${rows.length}`);
const review = await shownReview(quiz);
const expected = [...counted.counts].filter(([, c]) => c.wrong > 0)
  .sort(([, a], [, b]) => b.wrong - a.wrong || b.asked - a.asked);
const chosenText = (chosen) => Object.entries(chosen).map(([what, n]) => `${what} ${n}x`).sort().join(", ");
const reviewed = review.rows.map(([code, meaning, asked, wrong, chosen]) => ({
  key: `${code} ${meaning}`, asked: Number(asked), wrong: Number(wrong),
  // The number that named no option is said in words: any name that is no code.
  chosen: chosen.split(", ").map((part) => {
    const at = part.lastIndexOf(" ");
    const name = part.slice(0, at);
    return `${/^Q[A-Z]{2}$/.test(name) ? name : "none"} ${part.slice(at + 1)}`;
  }).sort().join(", "),
}));
const expectedRows = expected.map(([key, c]) => ({
  key: key.replace("\t", " "), asked: c.asked, wrong: c.wrong, chosen: chosenText(c.chosen),
}));
check(JSON.stringify(reviewed) === JSON.stringify(expectedRows),
  `the review's rows, most-missed first, equal those read from the transcript: ` +
  `${JSON.stringify(reviewed.slice(0, 2))} against ${JSON.stringify(expectedRows.slice(0, 2))}`);
const reviewEqualCounts = reviewed.every((r, i) => i === 0 || reviewed[i - 1].wrong >= r.wrong);
check(reviewEqualCounts && review.rowHeads === review.rows.length && review.heads.length === 5,
  `the review is a table with a head for each column and each row: ${review.heads.join(" | ")}`);
const alwaysRight = [...counted.counts].filter(([, c]) => c.asked > 0 && c.wrong === 0).length;
check(review.summary.endsWith(`: ${alwaysRight}`), `the rows always answered right: ${review.summary} (${alwaysRight})`);
const said = await quiz.$eval("#announcement", (a) => a.textContent);
check(said.startsWith("Vysledky: OK ") && said.endsWith(`chybne kody: ${review.rows.length}.`),
  `the live region says the results, that the review is there, and how many codes it lists: ${said}`);
check(await resultsAndReviewInView(quiz), "360x740: the results and the review's heading in view");
check(await quiz.$eval("#drill", (b) => !b.hidden && b.textContent === "Precvicit chyby"),
  "\"Precvicit chyby\" after results with misses");
await quiz.screenshot({ path: join(outDir, "web-study-review-360x740.png") });

// ---- 2. The drill of the misses: only missed rows, until each is right twice in a row ----

const missedCodes = new Set(review.rows.map(([code]) => code));
await quiz.click("#drill");
await quiz.waitForFunction(() => document.getElementById("new-quiz").hidden);
const label = await quiz.evaluate(() => {
  const turns = document.querySelectorAll("#transcript .turn");
  const first = document.querySelector(`#transcript .turn[data-quiz="${turns[turns.length - 1].dataset.quiz}"]`);
  return { label: first.querySelector(".drill-label")?.textContent ?? "", drill: first.dataset.drill !== undefined,
    said: document.getElementById("announcement").textContent };
});
check(label.drill && label.label.startsWith(`Precvicovanie chyb, kody: ${review.rows.length}.`) &&
  `${label.said}\n` === label.label, `the drill is labelled as one, and the label said: ${JSON.stringify(label)}`);
const codes = codesOf(rows);
// Each row's first question answered wrong, then right: each leaves after three questions.
const seen = new Set();
let steps = 0;
while (steps < 400 && await quiz.$eval("#new-quiz", (b) => b.hidden)) {
  const asked = await quiz.evaluate(() => {
    const questions = document.querySelectorAll("#transcript .question");
    return questions[questions.length - 1].textContent.split("\n")[0].slice("Otazka> ".length);
  });
  const code = codes.get(asked);
  const right = await rightAnswer(quiz, codes);
  await pressAndWait(quiz, seen.has(code) ? right : right % 5 + 1);
  seen.add(code);
  steps += 1;
}
await afterResults(quiz);
const drilled = await recorded(quiz);
checkTranscript("study-drill", drilled, true);
const drillShown = readBack(drilled.output, drilled.input);
check(drillShown.every((s) => missedCodes.has(codes.get(s.asked))),
  `the drill asks only the missed rows: ${[...new Set(drillShown.map((s) => codes.get(s.asked)))].join(" ")}`);
// Each code's answers in the drill: the last two right, and never two right in a row before
// them; "QSO", whose two rows the transcript does not always tell apart, asked at least twice.
const byCode = new Map();
for (const s of drillShown) byCode.set(codes.get(s.asked), [...(byCode.get(codes.get(s.asked)) ?? []), s.verdict === "Spravne !"]);
const leftRight = [...byCode].every(([code, v]) => v.length >= 2 && v.at(-1) && v.at(-2) &&
  (code === "QSO" || v.slice(0, -2).every((right, i, all) => !(right && all[i + 1]))));
check(byCode.size === missedCodes.size && leftRight && /OK: \d+ {2}ZLE: \d+\n\n\nVysledky:\nOK {2}\d+\nZLE \d+\n$/.test(drilled.output),
  `each missed code left once right twice in a row, and the drill ended with the results: ${steps} answers`);
const drillReview = await shownReview(quiz);
const drillWrong = drillShown.filter((s) => s.verdict !== "Spravne !").length;
check(drillReview !== null && drillReview.rows.reduce((n, r) => n + Number(r[3]), 0) === drillWrong,
  `the drill's own review below its results: ${drillReview?.rows.length} rows, ${drillWrong} wrong`);
await quiz.screenshot({ path: join(outDir, "web-study-drill-360x740.png") });
// A drill again, ended by 0 as the quiz is.
await quiz.click("#drill");
await quiz.waitForFunction(() => document.getElementById("new-quiz").hidden);
await quiz.click('[data-answer="0"]');
await afterResults(quiz);
check(/Vysledky:\nOK {2}0\nZLE 0\n$/.test((await transcriptOf(quiz)).output) && (await quiz.$eval("#drill", (b) => b.hidden)),
  "a drill ends on 0 as the quiz does, with nothing to drill after it");

// ---- 3. Nothing kept: a new quiz and a reload start with an empty review ----

await quiz.click("#new-quiz");
await quiz.waitForFunction(() => document.getElementById("new-quiz").hidden);
await send(quiz, "6 0");
await afterResults(quiz);
const fresh = await shownReview(quiz);
check(fresh.rows.length === 1 && fresh.rows[0][2] === "1" && fresh.rows[0][3] === "1",
  `a new quiz's review counts its own answer only: ${JSON.stringify(fresh.rows)}`);
// A quiz with no wrong answer: a review that says so, and nothing to drill.
await quiz.click("#new-quiz");
await quiz.waitForFunction(() => document.getElementById("new-quiz").hidden);
await pressAndWait(quiz, await rightAnswer(quiz, codes));
await pressAndWait(quiz, 0);
await afterResults(quiz);
const allRight = await shownReview(quiz);
check(allRight.rows.length === 0 && allRight.summary.endsWith(": 1") && await quiz.$eval("#drill", (b) => b.hidden),
  `all answers right: no row in the review, one always right, nothing to drill: ${JSON.stringify(allRight)}`);
await quiz.reload();
await quiz.waitForSelector("#answers:not([hidden])");
await send(quiz, "0");
await afterResults(quiz);
check(await quiz.$$eval("#transcript .review", (r) => r.length) === 0 && await quiz.$eval("#drill", (b) => b.hidden),
  "after a reload, a quiz ended at once has no review and no drill");

// ---- 4. The table to study over a quiz in progress, and back ----

const mid = await openAt(openPage, browser, url, { width: 360, height: 740 }, clock);
await send(mid, "1 2 3 4 5 1 2 3 4 5 1 2");
await mid.waitForFunction(() => document.querySelectorAll("#transcript .question").length >= 13);
await mid.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
const before = await mid.evaluate(() => ({ text: document.getElementById("transcript").textContent,
  top: document.getElementById("transcript").scrollTop }));
await mid.waitForSelector("#study-open:not([hidden])");
await mid.click("#study-open");
const open = await mid.evaluate(() => ({
  study: !document.getElementById("study").hidden,
  transcript: document.getElementById("transcript").offsetParent === null,
  focus: document.activeElement.id,
  expanded: document.getElementById("study-open").getAttribute("aria-expanded"),
}));
check(open.study && open.transcript && open.focus === "study-heading" && open.expanded === "true",
  `one tap opens the table over the quiz, its heading focused: ${JSON.stringify(open)}`);
await mid.emulateMediaType("print");
check(await mid.evaluate(() => getComputedStyle(document.getElementById("study")).display !== "none" &&
  getComputedStyle(document.getElementById("answers")).display === "none" &&
  getComputedStyle(document.getElementById("study-back")).display === "none"),
  "printed, the open table without the controls");
await mid.emulateMediaType(null);
await mid.click("#study-back");
const after = await mid.evaluate(() => ({ text: document.getElementById("transcript").textContent,
  top: document.getElementById("transcript").scrollTop, hidden: document.getElementById("study").hidden,
  field: !document.getElementById("answer").disabled }));
check(after.hidden && after.field && after.text === before.text && Math.abs(after.top - before.top) <= 1,
  `back: the quiz as it was, its transcript and scroll: ${after.top} against ${before.top}`);
await send(mid, "3");
await mid.waitForFunction(() => document.querySelectorAll("#transcript .question").length >= 14);
await send(mid, "0");
await afterResults(mid);
checkTranscript("study-mid", await transcriptOf(mid));

// ---- 5. A 50 MB paste: its review there with its results, counted in full ----

const big = await openAt(openPage, browser, url, { width: 1280, height: 800 }, clock);
const cdp = await big.createCDPSession();
await big.focus("#answer");
await cdp.send("Input.insertText", { text: `${"1 ".repeat(25000000)}x` });
await sleep(1500);
await big.evaluate(() => {
  globalThis.reviewWithResults = new Promise((done) => {
    new MutationObserver((_, observer) => {
      if (!document.getElementById("new-quiz").hidden || document.querySelector("#transcript .review")) {
        observer.disconnect();
        done(document.querySelector("#transcript .review") !== null &&
          /Vysledky:\nOK {2}\d+\nZLE \d+\n$/.test(document.getElementById("transcript").querySelector(".review").previousElementSibling.textContent));
      }
    }).observe(document.body, { childList: true, subtree: true, attributes: true });
  });
});
await big.keyboard.press("Enter");
const together = await big.evaluate(() => globalThis.reviewWithResults);
await afterResults(big);
const bigReview = await shownReview(big);
const bigAsked = bigReview.rows.reduce((n, r) => n + Number(r[2]), 0);
const bigScore = (await transcriptOf(big)).output.match(/Vysledky:\nOK {2}(\d+)\nZLE (\d+)\n$/);
check(together && bigScore !== null && Number(bigScore[1]) + Number(bigScore[2]) === 25000000 &&
  bigAsked <= 25000000 && bigReview.rows.every((r) => Number(r[3]) <= Number(r[2])),
  `after 50 MB of answers the review comes with the results, its counts in the millions: ${bigAsked} asked in missed rows`);
await cdp.send("HeapProfiler.collectGarbage");
const heap = (await cdp.send("Runtime.getHeapUsage")).usedSize;
check(heap < 5 * 1024 * 1024, `after 50 MB and its review, the JS heap under 5 MB: ${heap} bytes`);

// ---- 6. Six phones, light and dark: in view, no sideways scroll, axe, Lighthouse ----

const axeSource = readFileSync(join(process.cwd(), "node_modules/axe-core/axe.min.js"), "utf8");
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await globalThis.axe.run(document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21aa", "wcag22aa"] } });
    return result.violations.map((v) => `${v.id} (${v.nodes.length})`);
  });
}
// Lighthouse's accessibility audits of the page as it stands now, its score and what failed.
async function lighthouseNow(page) {
  const problems = page.problems.length;
  const result = await snapshot(page, {
    config: { extends: "lighthouse:default", settings: { onlyCategories: ["accessibility"] } },
    flags: { screenEmulation: { disabled: true } },
  });
  const lhr = result.lhr;
  // What Lighthouse's own fetches of the page's files bring on, refused by the page's policy.
  page.problems.splice(problems);
  const failed = Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === "binary")
    .map((a) => a.id);
  return { score: Math.round(lhr.categories.accessibility.score * 100), failed };
}
const sideways = (page) =>
  page.evaluate(() => {
    const root = document.documentElement;
    const study = document.getElementById("study");
    const cells = Array.from(study.querySelectorAll("th, td")).filter((c) => c.getBoundingClientRect().right > innerWidth + 0.5);
    return root.scrollWidth > root.clientWidth || study.scrollWidth > study.clientWidth || cells.length > 0;
  });
const phones = [[320, 568, 2], [360, 640, 3], [360, 740, 3], [375, 667, 2], [390, 844, 3], [412, 915, 3]];
const shots = new Set(["320x568", "412x915"]);
for (const [width, height, scale] of phones) {
  const size = `${width}x${height}`;
  const page = await openAt(openPage, browser, url, { width, height, touch: true, scale }, clock + 60000);
  for (let i = 0; i < 12; i += 1) {
    await page.tap(`[data-answer="${(i * 7) % 5 + 1}"]`);
    await page.waitForFunction((n) => document.querySelectorAll("#transcript .question").length > n, {}, i + 1);
  }
  await page.tap('[data-answer="0"]');
  await afterResults(page);
  for (const scheme of ["light", "dark"]) {
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    check(await resultsAndReviewInView(page), `${size} ${scheme}: the results and the review's heading in view`);
  }
  for (const scheme of ["light", "dark"]) {
    // axe scrolls what it checks into view: the screenshots first.
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    if (shots.has(size)) await page.screenshot({ path: join(outDir, `web-study-${size}-review-${scheme}.png`) });
  }
  for (const scheme of ["light", "dark"]) {
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    const axeResults = await axeViolations(page);
    check(axeResults.length === 0, `${size} ${scheme}, after the results: axe finds nothing: ${axeResults.join(", ")}`);
    const lhResults = await lighthouseNow(page);
    check(lhResults.score === 100, `${size} ${scheme}, after the results: Lighthouse accessibility ${lhResults.score}: ${lhResults.failed.join(", ")}`);
  }
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await page.waitForSelector("#study-open:not([hidden])");
  await page.tap("#study-open");
  await page.waitForSelector("#study:not([hidden]) tbody tr");
  for (const scheme of ["light", "dark"]) {
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    check(!(await sideways(page)), `${size} ${scheme}: the table to study without sideways scrolling`);
    if (shots.has(size)) await page.screenshot({ path: join(outDir, `web-study-${size}-table-${scheme}.png`) });
    const axeTable = await axeViolations(page);
    check(axeTable.length === 0, `${size} ${scheme}, the table: axe finds nothing: ${axeTable.join(", ")}`);
    // Lighthouse, the slowest check here, on the table at the smallest and largest phone.
    if (shots.has(size)) {
      const lhTable = await lighthouseNow(page);
      check(lhTable.score === 100, `${size} ${scheme}, the table: Lighthouse accessibility ${lhTable.score}: ${lhTable.failed.join(", ")}`);
    }
  }
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await page.tap("#study-back");
  await sleep(600);
  await page.tap("#drill");
  await page.waitForFunction(() => document.getElementById("new-quiz").hidden);
  const axeDrill = await axeViolations(page);
  check(axeDrill.length === 0, `${size}, the drill: axe finds nothing: ${axeDrill.join(", ")}`);
  if (shots.has(size)) {
    await page.screenshot({ path: join(outDir, `web-study-${size}-drill-light.png`) });
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
    await page.screenshot({ path: join(outDir, `web-study-${size}-drill-dark.png`) });
  }
  check(page.problems.length === 0, `${size}: no console error: ${page.problems.join("; ")}`);
  await page.close();
}

// ---- 7. Every text of the dialogue from the module, none in the page's own files ----

const script = ["page.js", "study.js"].map((name) => readFileSync(join(webDir, name), "utf8")).join("\n");
const html = readFileSync(join(webDir, "index.html"), "utf8");
const dialogueTexts = ["PROGRAM Velkorin", "Odpovedaj cislom", "Otazka>", "Spravne", "ZLE", "Vysledky", "OK ",
  "Starsie otazky", "Prehlad chyb", "Precvicit", "Precvicovanie", "Tabulka", "Spat na kviz", "Namiesto",
  "Vzdy spravne", ...rows.flatMap((r) => [r.code, ...r.meaning.split("\t")])];
const spelled = dialogueTexts.filter((text) => script.includes(text) || html.includes(text));
check(spelled.length === 0, `no text of the dialogue, the review, the table or the drill in page.js, study.js or index.html: ${spelled.join(" | ")}`);
check(!/\b200\b/.test(script), "the questions kept: read from the module, not written in page.js");

for (const page of [quiz, mid, big]) {
  check(page.problems.length === 0, `no console error, no request elsewhere: ${page.problems.join("; ")}`);
}
await browser.done();
site.server.close();
finish();
