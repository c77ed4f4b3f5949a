// GoogleTest on Windows keeps a thread's values (a SCOPED_TRACE's, a failure's) with a
// thread of its own that watches for that thread's end, started when the first value is
// made. Under Wine, a program that ends while one of its threads is still starting dies by
// SIGSEGV: the thread takes the signal that ends it before it has its thread block. A test
// that took a few milliseconds would then fail after it passed, now and then, more often on
// a loaded machine. So the main thread's watcher is started before the first test, and the
// tests begin once it runs: once it has passed through the thread callback below, which the
// loader calls in every new thread when it is ready to run.

#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>  // after windows.h, whose types it takes

namespace {

// Released once for every thread that has started.
const HANDLE started = CreateSemaphoreW(nullptr, 0, 0x7fffffff, nullptr);

void NTAPI onThreadEvent(PVOID /*module*/, DWORD reason, PVOID /*reserved*/) {
  if (reason == DLL_THREAD_ATTACH && started != nullptr) {
    ReleaseSemaphore(started, 1, nullptr);
  }
}

// How many threads this process has, started or starting.
int threadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more != 0;
       more = Thread32Next(snapshot, &entry)) {
    count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
  }
  CloseHandle(snapshot);
  return count;
}

class WatcherStarted : public ::testing::Environment {
 public:
  void SetUp() override {
    const int before = threadCount();
    { SCOPED_TRACE("the main thread's first value, which starts its watcher"); }
    for (int starting = threadCount() - before; starting > 0; --starting) {
      WaitForSingleObject(started, INFINITE);
    }
  }
};

::testing::Environment* const watcherStarted =
    ::testing::AddGlobalTestEnvironment(new WatcherStarted);

}  // namespace

// The loader calls the callbacks in the program's .CRT$XL sections, which the C runtime's
// thread storage directory spans.
__attribute__((section(".CRT$XLV"), used)) const PIMAGE_TLS_CALLBACK velkorinThreadEvent =
    onThreadEvent;
