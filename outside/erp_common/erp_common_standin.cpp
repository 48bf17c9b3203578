// Stand-in for the shop-system bridge program Common.exe, for tests and
// demonstrations: it answers a request from a reply fixture instead of a
// shop system.
//
//   erp_common_standin FIXTURE_DIR VERB ARG... REPLY_PATH
//
// It appends the request (one argument a line, the reply path last, then an
// empty line) to
// FIXTURE_DIR/requests.log, then copies FIXTURE_DIR/VERB.reply (else
// FIXTURE_DIR/reply.txt) to REPLY_PATH through a temporary file, so the reply
// appears whole. No fixture: no reply. Exit status 0, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: erp_common_standin FIXTURE_DIR VERB ARG... REPLY_PATH\n");
    return 2;
  }
  std::string dir = argv[1];
  std::string verb = argv[2];
  std::string reply = argv[argc - 1];
  {
    std::ofstream log(dir + "/requests.log", std::ios::app);
    for (int i = 2; i < argc; ++i) log << argv[i] << '\n';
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
