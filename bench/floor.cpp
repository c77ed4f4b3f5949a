// The floor for bench/run.sh: the least a program can do to hold the quiz's dialogue. It
// writes the same bytes with the same flushes and reads the same words from standard input,
// with nothing between them: no records, no functions, no checks of its streams.
// Its input is the benchmark's own, so plain atoi is enough here.

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "qcode_table.h"

int main() {
  const QCodeTable table = buildQCodeTable();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  long long ok = 0;
  long long wrong = 0;
  std::string word;
  std::cout << "PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n";
  for (;;) {
    const int position = std::rand() % 5 + 1;
    const bool codeAsked = std::rand() % 2 == 0;
    std::size_t rows[5];
    for (std::size_t& row : rows) {
      row = static_cast<std::size_t>(std::rand()) % 27;
    }
    const QCodeEntry& asked = table[rows[position - 1]];
    std::cout << "Otazka> " << (codeAsked ? asked.code : asked.meaning) << '\n';
    for (std::size_t k = 0; k < 5; ++k) {
      const QCodeEntry& option = table[rows[k]];
      std::cout << k + 1 << ". " << (codeAsked ? option.meaning : option.code) << '\n';
    }
    std::cout << '>' << std::flush;
    const int answer = std::cin >> word ? std::atoi(word.c_str()) : 0;
    if (answer == 0) {
      break;
    }
    if (answer >= 1 && answer <= 5 && table[rows[answer - 1]].code == asked.code) {
      ++ok;
      std::cout << "Spravne !\n";
    } else {
      ++wrong;
      std::cout << "ZLE !, Spravne je: " << (codeAsked ? asked.meaning : asked.code) << '\n';
    }
    std::cout << "OK: " << ok << "  ZLE: " << wrong << '\n' << std::endl << std::endl;
  }
  std::cout << "Vysledky:\nOK  " << ok << "\nZLE " << wrong << '\n';
}
