// A preload for the black-box tests that makes allocations fail, as on a system short of
// memory: LD_PRELOAD=libfailing_malloc.so VELKORIN_FAIL_ALLOCATIONS=LIST, where LIST is a
// comma-separated list of "N" (the N-th call of malloc fails, counting from 1) and "N-"
// (the N-th call and every later one fail). Without the variable nothing fails.

#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator, under the name it exports for preloads like this one.
extern "C" void* __libc_malloc(std::size_t size);  // NOLINT(bugprone-reserved-identifier)

namespace {

// Whether the call numbered count is one that LIST makes fail. Allocates nothing.
bool fails(unsigned long count) {
  const char* list = std::getenv("VELKORIN_FAIL_ALLOCATIONS");
  while (list != nullptr && *list != '\0') {
    char* end = nullptr;
    const unsigned long first = std::strtoul(list, &end, 10);
    if (end == list) {
      return false;
    }
    const bool onwards = *end == '-';
    if (count == first || (onwards && count >= first)) {
      return true;
    }
    list = end + (onwards ? 1 : 0);
    list += *list == ',' ? 1 : 0;
  }
  return false;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  static unsigned long calls = 0;
  if (fails(++calls)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
