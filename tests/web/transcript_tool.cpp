// Checks a transcript written elsewhere, such as by the web page, against the dialogue's
// rules. Usage: transcript_tool OUTPUT-FILE INPUT-FILE [drill]; prints the fault and exits
// 1, or exits 0 when the transcript is whole and right (a drill's, with "drill").

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "transcript_check.h"

namespace {

bool readWhole(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  text = bytes.str();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::string input;
  const bool drill = argc == 4 && std::string(argv[3]) == "drill";
  if ((argc != 3 && !drill) || !readWhole(argv[1], output) || !readWhole(argv[2], input)) {
    std::cerr << "usage: transcript_tool OUTPUT-FILE INPUT-FILE [drill]\n";
    return 2;
  }
  const std::string fault = transcriptFault(output, input, drill);
  if (!fault.empty()) {
    std::cout << fault << '\n';
    return 1;
  }
  return 0;
}
