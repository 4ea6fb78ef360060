// The whole path of a program on the Qt display, from its main to its exit: the test windows run
// through rt::Main on the Qt host, which writes a PNG of them once they have settled and then
// closes the program. Exits with 0 when the program ended with every window thread and the PNG is
// there.
#include <filesystem>
#include <iostream>
#include <map>

#include "platform/qt/qt_host.h"
#include "platform/qt/tests/test_windows.h"
#include "platform/runtime/core/program_main.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qt_host_probe FILE.png\n";
    return 2;
  }
  const std::filesystem::path shot = argv[1];
  std::filesystem::create_directories(shot.parent_path());
  std::filesystem::remove(shot);
  qtdisplay::HostOptions options;
  options.screenshot = shot.string();
  qtdisplay::testing::WindowLog log;
  const int code = rt::Main(
      argc, argv, [&log](int, char**) { return qtdisplay::testing::RunFrame(log); },
      qtdisplay::HostFactory(options));
  if (code != 0) {
    std::cerr << "the program ended with " << code << "\n";
    return 1;
  }
  if (!std::filesystem::exists(shot) || std::filesystem::file_size(shot) == 0) {
    std::cerr << "no screenshot in " << shot << "\n";
    return 1;
  }
  std::map<rt::ThreadNumber, bool> ended;
  for (const auto& record : log.Records())
    ended[record.thread] = ended[record.thread] || record.ended;
  if (ended.size() < 2) {
    std::cerr << "the windows never opened\n";
    return 1;
  }
  for (const auto& [thread, done] : ended) {
    if (!done) {
      std::cerr << "thread " << thread << " did not end\n";
      return 1;
    }
  }
  return 0;
}
