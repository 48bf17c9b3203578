// Stand-in for the shop-system bridge program Common.exe, for tests and
// demonstrations: it answers a request from a reply fixture instead of a
// shop system.
//
//   erp_common_standin FIXTURE_DIR REPLY_PATH VERB ARG...
//
// REPLY_PATH is the reply file the shop program writes (the configuration's
// temp\KxSysCommon.txt); the script that stands in for Common.exe gives it,
// so the command line the program gets is the request alone. It appends the
// request (one argument a line, then an empty line) to
// FIXTURE_DIR/requests.log, then copies FIXTURE_DIR/VERB.reply (else
// FIXTURE_DIR/reply.txt) to REPLY_PATH through a temporary file, so the reply
// appears whole. No fixture: no reply. Exit status 0, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: erp_common_standin FIXTURE_DIR REPLY_PATH VERB ARG...\n");
    return 2;
  }
  std::string dir = argv[1];
  std::string reply = argv[2];
  std::string verb = argv[3];
  {
    std::ofstream log(dir + "/requests.log", std::ios::app);
    for (int i = 3; i < argc; ++i) log << argv[i] << '\n';
    log << '\n';
  }
  std::ifstream fixture(dir + "/" + verb + ".reply", std::ios::binary);
  if (!fixture) fixture.open(dir + "/reply.txt", std::ios::binary);
  if (!fixture) return 0;
  std::stringstream text;
  text << fixture.rdbuf();
  std::string temporary = reply + ".part";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text.str();
    if (!out) return 1;
  }
  return std::rename(temporary.c_str(), reply.c_str()) == 0 ? 0 : 1;
}
