// The page around the quiz: it shows the dialogue's bytes as they come, hands the dialogue
// the answers typed or tapped, and starts a new quiz after the results. It keeps nothing
// and sends nothing anywhere.
"use strict";
(function () {
  const transcript = document.getElementById("transcript");
  const announcement = document.getElementById("announcement");
  const form = document.getElementById("answers");
  const field = document.getElementById("answer");
  const send = document.getElementById("send");
  const choices = Array.from(document.querySelectorAll("[data-answer]"));
  const newQuiz = document.getElementById("new-quiz");
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // Where the dialogue begins a question: the part of the transcript kept in view.
  const questionStart = "Otazka> ";

  let queued = new Uint8Array(0); // answers given that the quiz has not read yet
  let reader = null; // the quiz's read that waits for answers: {size, resolve}
  let unshown = ""; // what the quiz wrote since it last waited
  let startNewQuiz = null; // set between the results and a new quiz

  function setAnswering(enabled) {
    for (const control of [field, send, ...choices]) {
      control.disabled = !enabled;
    }
  }

  function appendText(text, className) {
    const span = document.createElement("span");
    span.className = className;
    span.textContent = text;
    transcript.append(span);
    return span;
  }

  // Shows what the quiz wrote since it last waited, tells a screen reader, and keeps the
  // newest question in view.
  function showWritten() {
    if (unshown === "") {
      return;
    }
    const start = unshown.lastIndexOf(questionStart);
    const before = start < 0 ? unshown : unshown.slice(0, start);
    if (before !== "") {
      appendText(before, "output");
    }
    const question = start < 0 ? null : appendText(unshown.slice(start), "output question");
    transcript.scrollTop = transcript.scrollHeight;
    // A question taller than the transcript is shown from its first line.
    if (question !== null && question.offsetHeight > transcript.clientHeight) {
      question.scrollIntoView({ block: "start" });
    }
    announcement.textContent = unshown;
    unshown = "";
  }

  function deliver() {
    if (reader === null || queued.length === 0) {
      return;
    }
    const bytes = queued.slice(0, reader.size);
    queued = queued.slice(bytes.length);
    const resolve = reader.resolve;
    reader = null;
    resolve(bytes);
  }

  // Gives the quiz one line of answers, as Enter does at a terminal, which also shows it.
  function answer(text) {
    if (startNewQuiz !== null) {
      return;
    }
    appendText(text + "\n", "echo");
    const line = encoder.encode(text + "\n");
    const joined = new Uint8Array(queued.length + line.length);
    joined.set(queued);
    joined.set(line, queued.length);
    queued = joined;
    deliver();
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    answer(field.value);
    field.value = "";
  });
  for (const choice of choices) {
    // A click or tap answers without taking the focus from the answer field.
    choice.addEventListener("mousedown", (event) => event.preventDefault());
    choice.addEventListener("click", () => answer(choice.dataset.answer));
  }
  newQuiz.addEventListener("click", () => {
    queued = new Uint8Array(0);
    transcript.textContent = "";
    announcement.textContent = "";
    newQuiz.hidden = true;
    setAnswering(true);
    field.focus();
    const start = startNewQuiz;
    startNewQuiz = null;
    start();
  });

  let first = true;
  globalThis.createVelkorin({
    wasmBinary: Uint8Array.from(atob(globalThis.velkorinWasm), (c) => c.charCodeAt(0)),
    writeToPage(bytes) {
      unshown += decoder.decode(bytes, { stream: true });
    },
    readFromPage(size) {
      showWritten();
      if (first) {
        first = false;
        setAnswering(true);
        field.focus();
      }
      return new Promise((resolve) => {
        reader = { size, resolve };
        deliver();
      });
    },
    quizEnded() {
      showWritten();
      setAnswering(false);
      newQuiz.hidden = false;
      newQuiz.focus();
      return new Promise((resolve) => {
        startNewQuiz = resolve;
      });
    },
    printErr(text) {
      appendText(text + "\n", "error");
      console.error(text);
    },
  });
})();
