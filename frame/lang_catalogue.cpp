// The message catalogue reader: a key is a whole word ending in a colon; its
// text is the rest of its line, or the next non-empty line.
#include <cstdio>
#include <cstring>
#include <string>

#include "my_func.h"
#include "frame_text.hpp"
#include "kx_win.h"

namespace {

bool is_separator(int ch) { return ch == ' ' || ch == ',' || ch == '\n'; }

// Word scan shared in spirit with the configuration readers: the word is
// emptied by a separator and by a byte that meets a full word (that byte is
// dropped); after every byte the whole word is compared with the key.
bool seek_key(FILE *f, const char *key) {
  char word[FRAME_WORD_MAX + 1];
  size_t len = 0;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) {
    if (is_separator(ch)) {
      len = 0;
    } else if (len < FRAME_WORD_MAX) {
      word[len++] = static_cast<char>(ch);
    } else {
      len = 0;
    }
    word[len] = '\0';
    if (std::strcmp(word, key) == 0) return true;
  }
  return false;
}

}  // namespace

int read_lang_text(const char *key, char text[FRAME_TEXT_BUFSIZE], const char *catalogue_path) {
  if (!key) key = "";
  if (!catalogue_path) catalogue_path = "";
  if (!std::strchr(key, ':')) {
    MY_show_message(frame::format("标题 %s 没有分号, 请报错给岚拓自动化科技!", key).c_str());
    return 0;
  }
  FILE *f = kx_fopen(catalogue_path, "r");
  if (!f) {
    MY_show_message(frame::format("找不到 %s 语言配置文件,请重新安装!", catalogue_path).c_str());
    return 0;
  }
  if (!seek_key(f, key)) {
    std::fclose(f);
    MY_show_message(frame::format("在 %s 文件中找不到 %s 标题,请查看标题否正确!", catalogue_path, key).c_str());
    return 0;
  }
  char found[FRAME_LANG_TEXT_MAX + 1];
  size_t len = 0;
  bool ended = false;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) {
    if (ch == '\n') {
      if (len > 0) {
        ended = true;
        break;
      }
      continue;   // the key ends its line, or an empty line follows
    }
    if (len == FRAME_LANG_TEXT_MAX) {   // full: this byte ends the text
      ended = true;
      break;
    }
    found[len++] = static_cast<char>(ch);
  }
  std::fclose(f);
  if (!ended) {
    MY_show_message(frame::format("在 %s 文件中读数据错误,找不到 %s 的数据,请查看是否有 %s 的数据!",
                                  catalogue_path, key, key)
                        .c_str());
    return 0;
  }
  found[len] = '\0';
  if (text) std::memcpy(text, found, len + 1);
  return 1;
}

namespace frame {

// Copies at most size - 1 bytes, never splitting a two-byte character of code
// page 936 (a lead byte 0x81..0xFE takes the byte after it along).
void copy_bounded(char *out, size_t size, const char *text) {
  if (!out || size == 0) return;
  size_t n = 0, len = std::strlen(text);
  while (n < len) {
    size_t step = (static_cast<unsigned char>(text[n]) >= 0x81 && n + 1 < len) ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace frame

int MY_copy_text(char *out, size_t size, const char *text) {
  if (!out || size == 0) return 0;
  if (!text) text = "";
  frame::copy_bounded(out, size, text);
  return std::strcmp(out, text) == 0;
}

namespace frame {

bool read_texts(const char *catalogue, const char *const *keys, int n, std::string *texts) {
  char text[FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < n; ++i) {
    if (!read_lang_text(keys[i], text, catalogue)) return false;
    texts[i] = text;
  }
  return true;
}

}  // namespace frame
