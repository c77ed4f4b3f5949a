// The page left open all day: quizzes and drills started in any order, often before the last
// one ended, answers right and wrong between them, long words and long pastes, the results,
// the review and the table read each time, as the page reads them. The module's allocator
// never reuses a block that is freed (web_main.cpp), so the page lasts only while nothing
// needs a new block once the first quiz has started: the heap's top must stay where it was
// then, far inside the fixed memory, and nothing may trap. Runs the module under node, with
// a clock and a sequence of choices of its own. Usage: node heap_test.mjs WASM
import { readFileSync } from "node:fs";
import { check, finish } from "./lib.mjs";

const [wasm] = process.argv.slice(2);

const rounds = 10000;

// What the module asks of the page: the clock and an exit, and no allocator of the page's,
// which would then serve some blocks beside the module's own.
const module = new WebAssembly.Module(readFileSync(wasm));
const asked = WebAssembly.Module.imports(module).map(({ module: from, name }) => `${from}.${name}`);
check(JSON.stringify(asked.sort()) ===
  JSON.stringify(["wasi_snapshot_preview1.clock_time_get", "wasi_snapshot_preview1.proc_exit"]),
  `the module imports the clock and the exit alone: ${asked.join(", ")}`);

let core;
const imports = {
  wasi_snapshot_preview1: {
    clock_time_get(clock, precision, at) {
      new DataView(core.memory.buffer).setBigUint64(at, BigInt(Date.UTC(2027, 0, 2, 10)) * 1000000n, true);
      return 0;
    },
    proc_exit(status) {
      throw new Error(`the module exited with status ${status}`);
    },
  },
};
core = new WebAssembly.Instance(module, imports).exports;
core._initialize();
const heap = new Uint8Array(core.memory.buffer);
const memorySize = heap.length;
const decoder = new TextDecoder();
const textAt = (at) => decoder.decode(heap.subarray(at, heap.indexOf(0, at)));

// The choices of this run, the same on every run: a 32-bit xorshift.
let state = 0x9e3779b9;
function below(n) {
  state ^= state << 13;
  state ^= state >>> 17;
  state ^= state << 5;
  state >>>= 0;
  return state % n;
}

const rowCount = core.rowCount();
const codes = Array.from({ length: rowCount }, (_, row) => textAt(core.rowCode(row)));
const meanings = Array.from({ length: rowCount }, (_, row) => textAt(core.rowMeaning(row)));

// The right options of the question asked now: those whose row carries the asked row's code,
// the question showing a code and the options meanings, or the other way round.
function rightOptions() {
  const question = textAt(core.question());
  const asked = new Set(codes.filter((code, row) => code === question || meanings[row] === question));
  return [1, 2, 3, 4, 5].filter((k) => {
    const option = textAt(core.option(k));
    return asked.has(option) || codes.some((code, row) => asked.has(code) && meanings[row] === option);
  });
}

// Hands the module text, a piece at a time as the page does, as long as no quiz has ended.
const encoder = new TextEncoder();
const piece = heap.subarray(core.piece(), core.piece() + core.pieceSize());
function feed(text) {
  const bytes = encoder.encode(text);
  for (let at = 0; at < bytes.length && core.ended() === 0; at += piece.length) {
    const part = bytes.subarray(at, at + piece.length);
    piece.set(part);
    core.feed(part.length);
  }
}

// Reads what the module said and takes it, then the live region's line and, at the end, the
// review, as the page does.
function takeSaid() {
  for (let i = 0; i < core.saidKept(); i += 1) {
    textAt(core.saidJudged(i));
    textAt(core.saidNext(i));
  }
  core.saidTaken();
  textAt(core.announcement());
  for (let i = 0; core.ended() === 1 && i < core.missed(); i += 1) {
    const row = core.missedRow(i);
    core.asked(row);
    core.wrong(row);
    for (let named = 0; named <= rowCount; named += 1) core.chose(row, named);
  }
}

// One answer: right with the odds given in percent, else a wrong number, one outside the
// options or a number outside 32 bits; ended by a newline, a space or a tab.
function answer(rightPercent) {
  const right = rightOptions();
  let word;
  if (below(100) < rightPercent) {
    word = String(right[below(right.length)]);
  } else {
    const wrong = [1, 2, 3, 4, 5].filter((k) => !right.includes(k)).map(String);
    wrong.push("6", "-3", "99", "4294967297", "0007");
    word = wrong[below(wrong.length)];
  }
  feed(word + ["\n", " ", "\t", "\r\n"][below(4)]);
}

const tops = []; // [rounds run, the heap's top then], the first after the first start
let drills = 0;
let drillsDone = 0;
let pastes = 0;
try {
  for (let round = 0; round < rounds; round += 1) {
    const drilling = core.ended() === 1 && below(3) > 0 && core.startDrill() === 1;
    if (drilling) {
      drills += 1;
    } else {
      core.start();
    }
    if (round === 0) tops.push([0, core.heapTop()]);
    takeSaid();
    const answers = below(40);
    for (let i = 0; i < answers && core.ended() === 0; i += 1) {
      answer(drilling ? 80 : 30);
      if (below(4) === 0) takeSaid();
    }
    if (round % 97 === 0 && core.ended() === 0) {
      feed(`${"7".repeat(60000)}\n`); // one word longer than a piece
    }
    if (round % 250 === 0 && core.ended() === 0) {
      pastes += 1;
      feed("1\n2\n3\n4\n5\n6\n".repeat(30000)); // 360 KB of answers, six pieces
    }
    drillsDone += drilling && core.ended() === 1 ? 1 : 0;
    // The quiz ended by 0 or a word that is no number, or left running for the next start.
    const end = below(3);
    if (end < 2 && core.ended() === 0) {
      feed(end === 0 ? "0\n" : "koniec\n");
    }
    takeSaid();
    if (round % 20 === 0) {
      // The table to study, opened over the quiz and closed.
      for (let row = 0; row < rowCount; row += 1) {
        textAt(core.rowCode(row));
        textAt(core.rowMeaning(row)).slice(0, core.questionEnd(row));
      }
    }
    if (round % 10 === 9) tops.push([round + 1, core.heapTop()]);
  }
} catch (error) {
  check(false, `10,000 rounds run without a trap: ${error}`);
}

console.log(`${drills} drills, ${drillsDone} ended with no row left, ${pastes} pastes`);
check(drills > 1000 && drillsDone > 100 && pastes > 10,
  `the run drills and pastes: ${drills} drills, ${drillsDone} ended with no row left, ${pastes} pastes`);
const at = (round) => tops.find(([r]) => r === round)?.[1];
for (const round of [0, 10, 100, 1000, rounds]) {
  console.log(`heap's top after ${round} rounds: ${at(round)} of ${memorySize} bytes`);
}
const grew = tops.filter(([, top]) => top !== at(0));
check(grew.length === 0,
  `nothing allocated once the first quiz has started: ${at(0)} bytes, then ${grew.slice(0, 3).map(([r, t]) => `${t} after ${r} rounds`).join(", ")}`);
const last = tops[tops.length - 1];
check(last[0] === rounds && last[1] < memorySize / 2,
  `the heap stays within half the fixed memory: ${last[1]} of ${memorySize} bytes after ${last[0]} rounds`);

finish();
