// The page's questions come from the clock that the page hands its module, the WASI import
// clock_time_get, read as the first quiz starts: they follow srand of that time in seconds,
// through the C library of the module (musl's rand, whose steps are taken here), so the
// same second gives the same questions, and the next second others. Runs the module under
// node, with a clock of its own. Usage: node seed_test.mjs WASM
import { readFileSync } from "node:fs";

const [wasm] = process.argv.slice(2);
const module = new WebAssembly.Module(readFileSync(wasm));
const failures = [];
let checks = 0;
const check = (condition, what) => {
  checks += 1;
  if (!condition) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
};

// The table's codes, row by row, as the quiz shows them.
const codes = ("QRA QRB QRG QRL QRM QRN QRO QRP QRQ QRS QRT QRU QRV QRX QRZ QSB QSL QSO QSO " +
  "QSP QSV QSX QSY QTC QTH QTR QZF").split(" ");

// The values of musl's rand after srand(seed).
function* musl(seed) {
  let state = (BigInt(seed) - 1n) & 0xffffffffffffffffn;
  for (;;) {
    state = (6364136223846793005n * state + 1n) & 0xffffffffffffffffn;
    yield Number(state >> 33n);
  }
}

// What the module asks at the clock's time ms: the questions, each its text and its five
// options, through count questions answered 1; with restart, the second quiz's first question
// after the first quiz's first. Also how many times it read the clock.
function questionsAt(ms, count, restart = false) {
  let core;
  let reads = 0;
  const imports = {
    wasi_snapshot_preview1: {
      clock_time_get(clock, precision, at) {
        reads += 1;
        new DataView(core.memory.buffer).setBigUint64(at, BigInt(ms) * 1000000n, true);
        return 0;
      },
      proc_exit(status) {
        throw new Error(`the module exited with status ${status}`);
      },
    },
  };
  core = new WebAssembly.Instance(module, imports).exports;
  core._initialize();
  const decoder = new TextDecoder();
  const text = (at) => {
    const heap = new Uint8Array(core.memory.buffer);
    return decoder.decode(heap.subarray(at, heap.indexOf(0, at)));
  };
  const asked = () => [text(core.question()), ...[1, 2, 3, 4, 5].map((k) => text(core.option(k)))];
  const questions = [];
  core.start();
  if (restart) {
    core.start();
  }
  for (let q = 0; q < count; q += 1) {
    questions.push(asked());
    new Uint8Array(core.memory.buffer).set([0x31, 0x20], core.piece());
    core.feed(2);
  }
  return { questions, reads };
}

const second = Date.UTC(2027, 0, 2, 10, 0, 0);
const at = questionsAt(second, 6);
check(at.reads === 1, `the clock read once, as the quiz starts: ${at.reads} reads`);

// The questions as srand of the second gives them: the right option, the direction, the
// five rows; a code shown where the question or the options show codes.
const values = musl(second / 1000);
at.questions.forEach(([question, ...options], q) => {
  const draw = Array.from({ length: 7 }, () => values.next().value);
  const position = (draw[0] % 5) + 1;
  const rows = draw.slice(2).map((value) => value % 27);
  const codeAsked = draw[1] % 2 === 0;
  const shown = codeAsked ? [question] : options;
  const expected = codeAsked ? [codes[rows[position - 1]]] : rows.map((row) => codes[row]);
  check(JSON.stringify(shown) === JSON.stringify(expected),
    `question ${q + 1} as srand(${second / 1000}) draws it: ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
});

const same = questionsAt(second + 999, 6);
check(JSON.stringify(same.questions) === JSON.stringify(at.questions), "the same questions later in the same second");
const next = questionsAt(second + 1000, 6);
check(JSON.stringify(next.questions) !== JSON.stringify(at.questions), "other questions in the next second");
// A second quiz on the same page goes on drawing: it is not seeded again.
const again = questionsAt(second, 1, true);
check(again.reads === 1 && JSON.stringify(again.questions[0]) === JSON.stringify(at.questions[1]),
  `a second quiz draws on, the clock read once: ${again.reads} reads`);

console.log(`${checks - failures.length} of ${checks} checks passed`);
process.exit(failures.length === 0 ? 0 : 1);
