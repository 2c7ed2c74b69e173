// Child processes on Windows: CreateProcessW, WaitForSingleObject and TerminateProcess.

#include <windows.h>

#include "tests/support/child_process.h"

namespace e2e {
namespace {

// One argument as the program's start-up code splits its command line back: in quotes, with
// each quote and the backslashes before it escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& output) {
  if (!environment.empty() || !output.empty()) return;
  std::wstring line = Quoted(program.wstring());
  for (const std::string& argument : arguments) {
    line += L" " + Quoted(std::filesystem::path(argument).wstring());
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    return;
  }
  CloseHandle(process.hThread);
  handle_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

ChildProcess::~ChildProcess() {
  Kill();
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds patience, int* /*signalled*/) {
  if (handle_ == -1) return std::nullopt;
  if (WaitForSingleObject(reinterpret_cast<HANDLE>(handle_),
                          static_cast<DWORD>(patience.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  return Wait();
}

int ChildProcess::Wait() {
  if (handle_ == -1) return exitCode_;
  const HANDLE process = reinterpret_cast<HANDLE>(handle_);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  exitCode_ = GetExitCodeProcess(process, &code) != 0 ? static_cast<int>(code) : -1;
  CloseHandle(process);
  handle_ = -1;
  return exitCode_;
}

void ChildProcess::Kill() {
  if (handle_ == -1) return;
  TerminateProcess(reinterpret_cast<HANDLE>(handle_), 1);
  Wait();
  exitCode_ = -1;
}

std::filesystem::path ProgramBeside(const std::string& name) {
  std::wstring self(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
         self.size()) {
    self.resize(self.size() * 2);
  }
  self.resize(length);
  return std::filesystem::path(self).parent_path() / name;
}

}  // namespace e2e
