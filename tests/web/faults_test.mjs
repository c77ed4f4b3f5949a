// One check for each fault of the page that once passed every other test, each seen to fail
// on its fault: the send button; the live region after a right answer and a wrong one; the
// first question's buttons named; the fallback base64 decoder; the clock seeding each visit,
// once; lines after an ending 0; a block taller than the transcript shown from its question;
// the line on older questions at 201 blocks, not 200; an echo's cut at 80 characters; the
// score said while a long paste is judged, at most every 250 ms. The page runs at a known
// clock where a check needs to know the right answer.
// Usage: node faults_test.mjs SITE-DIR OUT-DIR
import { join, resolve } from "node:path";
import { afterResults, check, finish, launchBrowser, openPage, serveSite, sleep, transcriptOf } from "./lib.mjs";
import { codesOf, openAt, pressAndWait, rightAnswer, studyTable } from "./study.mjs";

const [siteDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
const site = await serveSite({ dir: siteDir });
const url = `${site.origin}/index.html`;
const browser = await launchBrowser();
const clock = Date.UTC(2027, 0, 2, 9, 30, 0);
const at = (ms, viewport = { width: 360, height: 740 }) => openAt(openPage, browser, url, viewport, ms, { frozen: true });
const pages = [];

// Sends each of lines as Enter in the field does, all in one task.
const sendLines = (page, lines) =>
  page.$eval("#answer", (field, lines) => {
    for (const line of lines) {
      field.value = line;
      field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    }
  }, lines);
const said = (page) => page.$eval("#announcement", (a) => a.textContent);
const newestBlock = (page) => page.$eval("#transcript .turn:last-of-type", (t) => t.textContent);
const firstQuestion = (page) => page.$eval("#transcript .question", (q) => q.textContent);

// ---- The first question's buttons; the send button; the live region's verdicts ----

const known = await at(clock);
pages.push(known);
const named = await known.evaluate(() => {
  const lines = document.querySelector("#transcript .question").textContent.split("\n");
  return {
    shown: lines.slice(1, 6).map((line) => line.replace(/\t/g, " ").replace(". ", ": ")),
    names: [1, 2, 3, 4, 5].map((n) => document.querySelector(`[data-answer="${n}"]`).textContent),
    asked: document.getElementById("current-question").textContent,
    question: lines[0].slice("Otazka> ".length).replace(/\t/g, " "),
  };
});
check(JSON.stringify(named.shown) === JSON.stringify(named.names) && named.asked === named.question,
  `the first question's buttons are named by its options, before any answer: ${JSON.stringify(named.names).slice(0, 120)}`);
const codes = codesOf(await studyTable(known));
const right = await rightAnswer(known, codes);
await known.type("#answer", String(right));
await known.click("#send");
await known.waitForFunction(() => document.getElementById("announcement").textContent !== "", { timeout: 5000 })
  .catch(() => {});
check((await transcriptOf(known)).input === `${right}\n`, `"Odoslat" sends the field: ${JSON.stringify((await transcriptOf(known)).input)}`);
check(await said(known) === "Spravne ! OK 1, ZLE 0.", `after a right answer the live region says so: ${await said(known)}`);
const rightNow = await rightAnswer(known, codes);
const wrongNow = await known.evaluate((codes, right) => {
  // An option whose code is not the asked one's.
  const lines = document.querySelector("#transcript .turn:last-of-type .question").textContent.split("\n");
  const map = new Map(codes);
  const asked = map.get(lines[1 - 1].slice("Otazka> ".length));
  return lines.slice(1, 6).findIndex((line) => map.get(line.slice(3)) !== asked) + 1;
}, [...codes], rightNow);
await pressAndWait(known, wrongNow);
const verdictLine = (await transcriptOf(known)).output.split("\n").find((line) => line.startsWith(">ZLE !"));
check(verdictLine !== undefined && await said(known) === `${verdictLine.slice(1).replace(/\t/g, " ")} OK 1, ZLE 1.`,
  `after a wrong answer the live region names the right option: ${await said(known)}`);
await pressAndWait(known, await rightAnswer(known, codes));
check(await said(known) === "Spravne ! OK 2, ZLE 1.", `and after the next right one: ${await said(known)}`);

// ---- The fallback decoder, where the browser has no Uint8Array.fromBase64 ----

let plain = null;
const decoded = await openPage(browser, url, { width: 360, height: 740 }, (page) => {
  plain = page;
  return page.evaluateOnNewDocument((ms) => {
    delete Uint8Array.fromBase64;
    Date.now = () => ms;
  }, clock);
}).then(() => true, () => false);
pages.push(plain);
check(decoded && await firstQuestion(plain) === await firstQuestion(await at(clock)),
  "without Uint8Array.fromBase64 the page decodes its module itself, and asks the same first question");

// ---- The clock seeds each visit, and only once ----

const firstAt = [];
for (const ms of [clock, clock + 1000, clock + 1000]) {
  const visit = await at(ms);
  firstAt.push(await firstQuestion(visit));
  if (ms === clock + 1000 && firstAt.length === 3) {
    // A second quiz in the same visit, its clock unchanged, asks other questions.
    const quizOne = [];
    for (let i = 0; i < 3; i += 1) {
      quizOne.push(await newestBlock(visit));
      await pressAndWait(visit, 1);
    }
    await pressAndWait(visit, 0);
    await afterResults(visit);
    await visit.click("#new-quiz");
    await visit.waitForFunction(() => document.getElementById("new-quiz").hidden);
    const quizTwo = [];
    for (let i = 0; i < 3; i += 1) {
      quizTwo.push(await newestBlock(visit));
      await pressAndWait(visit, 1);
    }
    check(JSON.stringify(quizOne) !== JSON.stringify(quizTwo),
      "a new quiz in the same visit and second asks other questions than the first: the generator is seeded once");
  }
  await visit.close();
}
check(firstAt[0] !== firstAt[1], "two visits a second apart ask different first questions");
check(firstAt[1] === firstAt[2], "two visits in the same second ask the same: the clock seeds the questions");

// ---- Lines after the 0 that ends a quiz: not echoed, not answered in the next quiz ----

const after = await at(clock);
pages.push(after);
// A long first line keeps the page judging over several tasks while the rest wait.
await sendLines(after, ["1 ".repeat(300000), "0", "2", "3"]);
await afterResults(after);
const ending = await after.evaluate(() => {
  const block = document.querySelector("#transcript .turn:last-of-type");
  return { last: block.lastElementChild.className, echoes: Array.from(block.querySelectorAll(".echo"), (e) => e.textContent) };
});
check(ending.last === "output" && ending.echoes.at(-1) === "0\n",
  `the lines after the 0 are not echoed below the results: ${JSON.stringify(ending)}`);
await after.click("#new-quiz");
await after.waitForFunction(() => document.getElementById("new-quiz").hidden);
await sleep(500);
const next = await transcriptOf(after);
check(next.input === "" && (next.output.match(/^Otazka> /gm) || []).length === 1,
  `nor answered in the next quiz: ${JSON.stringify(next.input)}`);

// ---- A block taller than the transcript: shown from its question (a narrow screen zoomed in) ----

const short = await at(clock, { width: 280, height: 420 });
pages.push(short);
let tall = 0;
let fromQuestion = 0;
for (let i = 0; i < 40; i += 1) {
  await pressAndWait(short, (i * 3) % 5 + 1);
  const view = await short.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const t = document.getElementById("transcript");
    const block = t.querySelector(".turn:last-of-type");
    const question = block.querySelector(".question").getBoundingClientRect();
    const box = t.getBoundingClientRect();
    return { tall: block.offsetHeight > t.clientHeight,
      shown: question.top >= Math.max(box.top, 0) - 1 && question.top + 20 <= Math.min(box.bottom, innerHeight) };
  });
  tall += view.tall ? 1 : 0;
  fromQuestion += view.tall && view.shown ? 1 : 0;
}
check(tall > 0 && fromQuestion === tall,
  `280x420: each block taller than the transcript shows its question's first line: ${fromQuestion} of ${tall}`);

// ---- Older questions: the line at 201 blocks, not at 200 ----

const many = await at(clock, { width: 1280, height: 800 });
pages.push(many);
// The opening's block and one for each question: 198 answers make 200 blocks.
await sendLines(many, Array.from({ length: 198 }, (_, i) => String((i % 5) + 1)));
await many.waitForFunction(() => document.querySelectorAll("#transcript .turn").length >= 200);
const at200 = await many.evaluate(() => ({ blocks: document.querySelectorAll("#transcript .turn").length,
  note: document.querySelector("#transcript .note") !== null }));
await sendLines(many, ["3"]);
await many.waitForFunction(() => document.querySelector("#transcript .note") !== null, { timeout: 5000 }).catch(() => {});
const at201 = await many.evaluate(() => ({ blocks: document.querySelectorAll("#transcript .turn").length,
  note: document.querySelector("#transcript .note")?.textContent ?? "" }));
check(at200.blocks === 200 && !at200.note, `200 blocks, all kept, no line about older ones: ${JSON.stringify(at200)}`);
check(at201.blocks === 200 && at201.note.startsWith("Starsie otazky"),
  `a 201st block: the oldest goes and the line says so: ${JSON.stringify(at201)}`);

// ---- An echo: whole up to 80 characters, cut after them ----

const echoes = await at(clock);
pages.push(echoes);
await sendLines(echoes, [`1${"x".repeat(79)}`, `2${"y".repeat(80)}`]);
await echoes.waitForFunction(() => document.querySelectorAll("#transcript .echo").length >= 2);
const shownEchoes = await echoes.$$eval("#transcript .echo", (e) => e.map((x) => x.textContent));
check(shownEchoes[0] === `1${"x".repeat(79)}\n` && shownEchoes[1] === `2${"y".repeat(79)}...\n`,
  `an echo shows 80 characters whole and cuts the 81st: ${JSON.stringify(shownEchoes.map((e) => e.length))}`);

// ---- While a long paste is judged: the score said, and at most every 250 ms ----

const paste = await at(clock, { width: 1280, height: 800 });
pages.push(paste);
await paste.evaluate(() => {
  globalThis.saidAt = [];
  const line = document.getElementById("announcement");
  new MutationObserver(() => globalThis.saidAt.push([performance.now(), line.textContent]))
    .observe(line, { childList: true, characterData: true, subtree: true });
});
await sendLines(paste, ["1 ".repeat(5000000)]);
await paste.waitForFunction(() => {
  const score = document.getElementById("announcement").textContent.match(/OK (\d+), ZLE (\d+)\.$/);
  return score !== null && Number(score[1]) + Number(score[2]) === 5000000;
}, { timeout: 120000, polling: 100 });
const progress = await paste.evaluate(() => globalThis.saidAt);
const partial = progress.filter(([, text]) => {
  const score = text.match(/OK (\d+), ZLE (\d+)\.$/);
  return score !== null && Number(score[1]) + Number(score[2]) < 5000000;
});
const gaps = partial.slice(1).map(([t], i) => t - partial[i][0]);
check(partial.length >= 1, `while 10 MB of answers is judged, the score is said before the end: ${partial.length} times`);
// Said every 250 ms, as the page's clock sees it when it decides; seen here a few ms apart.
check(gaps.every((gap) => gap >= 200), `and not every task, every 250 ms: shortest ${Math.min(...gaps).toFixed(0)} ms`);

for (const page of pages) {
  check(page.problems.length === 0, `no console error, no request elsewhere: ${page.problems.join("; ")}`);
}
await paste.screenshot({ path: join(outDir, "web-faults-paste.png") });
await browser.done();
site.server.close();
finish();
