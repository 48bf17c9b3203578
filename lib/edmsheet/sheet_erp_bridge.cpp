/* The shop-system bridge: the sheet run asks the shop system for a part's
   bar codes and for its order and drawing numbers through the outside
   program Common.exe. The program is started with the request verb and its
   values, each quoted as one argument of the command line (no shell reads
   it), and answers in the fixed reply file temp\KxSysCommon.txt, which shop
   programs already write. The bridge does not wait for the program: it
   polls for the reply, a launcher that returns at once and a program that
   stays running after it answered alike. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kx_win.h"
#include "sheet_steps.h"

namespace {

const char *const kCommonProgram = FRAME_CONF_DIR "\\exe\\Common\\Common.exe";
const char *const kBarcodeVerb = "GetPartBarcodeByMouldPartCode";
const char *const kOrderVerb = "GetOrderNumberAndDrawNoByMouldPartCode";
/* The shop system has 10 s for bar codes and 15 s for numbers. The reply
   file is looked for right after the start and then every tenth of a
   second, so a reply is read as soon as it is there. */
const int kPollMs = 100;
const int kBarcodeTests = 10000 / kPollMs + 1;
const int kOrderTests = 15000 / kPollMs + 1;

/* Copies text into out (size bytes), cut so that no double-byte character
   of code page 936 is split. */
void copy_cut_at_char(char *out, size_t size, const std::string &text) {
  size_t n = 0;
  while (n < text.size()) {
    size_t step = (static_cast<unsigned char>(text[n]) >= 0x81 && n + 1 < text.size()) ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

/* The reply file every request is answered in. */
const char *const kReplyFile = FRAME_TEMP_DIR "\\KxSysCommon.txt";
/* Reply lines are read in pieces of at most this many characters. */
const int kReplyLineMax = 1999;

/* Reads the reply's lines as the shop programs write them: in pieces of at
   most kReplyLineMax characters, a line feed or carriage return at a
   piece's end removed, and once more (a CR LF ending goes whole). False
   when it cannot be opened. */
bool read_reply_lines(const char *path, std::vector<std::string> *lines) {
  FILE *file = kx_fopen(path, "r");
  if (!file) return false;
  char piece[kReplyLineMax + 1];
  while (std::fgets(piece, sizeof piece, file)) {
    size_t n = std::strlen(piece);
    for (int k = 0; k < 2; ++k)
      if (n > 0 && (piece[n - 1] == '\n' || piece[n - 1] == '\r')) piece[--n] = '\0';
    lines->push_back(piece);
  }
  std::fclose(file);
  return true;
}

/* The value quoted as one argument (MY_quote_argument) after the line so
   far; 0 when it does not fit. */
bool append_quoted(std::string *line, const std::string &arg) {
  std::vector<char> quoted(2 * arg.size() + 3);
  if (!MY_quote_argument(arg.c_str(), quoted.data(), quoted.size())) return false;
  if (!line->empty()) *line += ' ';
  *line += quoted.data();
  return true;
}

/* Looks for the reply file right away and then every kPollMs, at most
   `tests` times; true as soon as it exists. */
bool reply_appears(int tests) {
  for (int k = 0; k < tests; ++k) {
    if (k > 0) Sleep(kPollMs);
    if (MY_file_exists(kReplyFile)) return true;
  }
  return false;
}

/* Runs one request: removes a leftover reply, starts the program with the
   verb and values as its arguments, polls for the reply (at most `tests`
   looks) and reads it. 1 and the lines, or 0 with the failure text. The
   reply stays where it is; the next request removes it. */
int run_request(const char *verb, std::vector<std::string> args, int tests, std::vector<std::string> *lines,
                char *error) {
  if (MY_file_exists(kReplyFile)) kx_remove(kReplyFile);
  if (MY_file_exists(kReplyFile)) {
    MY_copy_text(error, ERP_ERROR_BUFSIZE, "无法操作“D:\\kx_conf\\temp”目录,请查看是否是只读或隐藏目录！");
    return 0;
  }
  std::string command_line;
  append_quoted(&command_line, verb);
  for (const std::string &a : args) append_quoted(&command_line, a);
  ShellExecuteA(NULL, "open", kCommonProgram, command_line.c_str(), NULL, SW_HIDE);
  if (!reply_appears(tests)) {
    MY_copy_text(error, ERP_ERROR_BUFSIZE, "无法访问系统，请查看网络是否正常或IP是否配置正确!");
    return 0;
  }
  if (!read_reply_lines(kReplyFile, lines)) {
    std::snprintf(error, ERP_ERROR_BUFSIZE, "找不到 %s 文件!", kReplyFile);
    return 0;
  }
  if (lines->empty()) return 3;   // an empty reply: each request names what it missed
  if (lines->size() < 2 || (*lines)[1].find(verb) == std::string::npos) {
    std::string shown = lines->size() >= 2 ? (*lines)[1] : "";
    char cut[ERP_ERROR_BUFSIZE - 64];
    copy_cut_at_char(cut, sizeof cut, shown);
    std::snprintf(error, ERP_ERROR_BUFSIZE, "返回的函数标题与申请的不一致(%s)", cut);
    return 0;
  }
  if (lines->size() >= 3 && (*lines)[2] == "Success") return 1;
  if (lines->size() >= 4) {
    copy_cut_at_char(error, ERP_ERROR_BUFSIZE, (*lines)[3]);
    return 0;
  }
  return 2;   // no success and no error text: success without values
}

}  // namespace

int query_erp_part_barcode(const char *mold_no, const char *part_no, int create_flag, const char *user_code,
                           char barcodes[SHEET_BARCODE_MAX][SHEET_BARCODE_BUFSIZE], int *count, char *error) {
  *count = 0;
  error[0] = '\0';
  std::vector<std::string> lines;
  int rc = run_request(kBarcodeVerb, {mold_no, part_no, std::to_string(create_flag), user_code[0] ? user_code : "-"},
                       kBarcodeTests, &lines, error);
  if (rc == 0) return 0;
  if (rc == 3) {
    MY_copy_text(error, ERP_ERROR_BUFSIZE, "没有读到零件的条码!");
    return 0;
  }
  if (rc == 2) return 1;
  for (size_t i = 4; i < lines.size(); ++i) {
    // A bar code fills at most 29 characters; longer lines are no bar code.
    if (*count >= SHEET_BARCODE_MAX || lines[i].size() >= SHEET_BARCODE_BUFSIZE) continue;
    MY_copy_text(barcodes[*count], SHEET_BARCODE_BUFSIZE, lines[i].c_str());
    ++*count;
  }
  return 1;
}

int query_erp_order_and_draw_no(const char *mold_no, const char *part_no, char *order_no, char *draw_no,
                                char *error) {
  order_no[0] = draw_no[0] = error[0] = '\0';
  std::vector<std::string> lines;
  int rc = run_request(kOrderVerb, {mold_no, part_no}, kOrderTests, &lines, error);
  if (rc == 0) return 0;
  if (rc == 3 || lines.size() < 6) {
    MY_copy_text(error, ERP_ERROR_BUFSIZE, "没有读到订单号与图号!");
    return 0;
  }
  copy_cut_at_char(order_no, ERP_NUMBER_BUFSIZE, lines[4]);
  copy_cut_at_char(draw_no, ERP_NUMBER_BUFSIZE, lines[5]);
  return 1;
}
