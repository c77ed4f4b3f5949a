// Entry point: the quiz on the console. Command-line arguments are ignored.

#include "session.h"

int main() { return runSession(); }
