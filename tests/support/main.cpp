// The entry of every test executable.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

namespace {

// A crash that comes once in many runs can only be found from the log it leaves, so a crash
// prints the running test and its call stack as module-relative addresses. The test script
// turns the lines of our own executable into function names and lines after a failed run.
void PrintFrame(int depth, DWORD64 address) {
  HMODULE module = nullptr;
  char path[MAX_PATH] = "?";
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<const char*>(address), &module))
    GetModuleFileNameA(module, path, MAX_PATH);
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  std::fprintf(stderr, "crash frame %2d: %s+0x%llx\n", depth, name,
               static_cast<unsigned long long>(address - reinterpret_cast<DWORD64>(module)));
}

#if defined(__x86_64__)
void PrintStack(CONTEXT context) {
  for (int depth = 0; depth < 48; ++depth) {
    if (context.Rip == 0) {  // a call through a null pointer: the caller's address is on top
      if (depth > 0) break;
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
    }
    PrintFrame(depth, context.Rip);
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (!function) {  // a leaf function keeps nothing but its return address
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
      continue;
    }
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                     nullptr);
  }
}
#endif

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "crash: exception %08lx at %p in %s.%s (thread %04lx)\n", info->ExceptionRecord->ExceptionCode,
               info->ExceptionRecord->ExceptionAddress, test ? test->test_suite_name() : "-", test ? test->name() : "-",
               GetCurrentThreadId());
#if defined(__x86_64__)
  PrintStack(*info->ContextRecord);
#endif
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main(int argc, char** argv) {
  // A failing test must end, never wait on a system error dialog nobody can see.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(ReportCrash);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
