// The read-only mark of a file: on this machine, whether its owner may write
// it. Clearing the mark gives the owner the write bit back and changes no
// other permission.
#include <sys/stat.h>

#include <string>

#include "kx_fileattr.h"
#include "paths.hpp"

using namespace kx;

unsigned int GetFileAttributesA(const char* path) {
  if (!path) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(map_path(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

int SetFileAttributesA(const char* path, unsigned int attributes) {
  if (!path) return 0;
  std::string machine = map_path(path);
  struct stat st;
  if (::stat(machine.c_str(), &st) != 0) return 0;
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return ::chmod(machine.c_str(), mode) == 0 ? 1 : 0;
}
